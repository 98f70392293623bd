-- Lua's strings do not grow in place: the appends go to a table joined once.
local parts, i = {}, 0
while i < 200000 do
  parts[#parts + 1] = 'ab'
  i = i + 1
end
print(#table.concat(parts))
