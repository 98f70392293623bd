local a, i = {}, 0
while i < 1000000 do
  a[i + 1] = i
  i = i + 1
end
local s = 0
i = 0
while i < 1000000 do
  s = s + a[i + 1]
  i = i + 1
end
print(s)
