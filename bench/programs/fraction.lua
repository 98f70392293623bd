local s, i = 0, 1
while i <= 1000000 do
  s = s + i * 0.01
  i = i + 1
end
print(string.format('%.2f', s))
