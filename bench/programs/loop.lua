local s, i = 0, 1
while i <= 10000000 do
  s = s + (i * i) % 7
  i = i + 1
end
print(s)
