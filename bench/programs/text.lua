local parts, i = {}, 0
while i < 20000 do
  if i % 200 == 0 then
    parts[#parts + 1] = 'a needle in the haystack of words, line after line'
  else
    parts[#parts + 1] = 'alpha beta gamma delta epsilon zeta eta theta iota'
  end
  i = i + 1
end
local t = table.concat(parts)
local n, p = 0, string.find(t, 'needle', 1, true)
while p do
  n = n + 1
  p = string.find(t, 'needle', p + 6, true)
end
local sum = 0
i = 0
while i < 1000 do
  local at = (i * 997) % 999980
  local q = string.find(string.sub(t, at + 1, at + 20), 'e', 1, true)
  sum = sum + (q and q - 1 or -1)
  i = i + 1
end
print(#t .. ' ' .. n .. ' ' .. sum)
