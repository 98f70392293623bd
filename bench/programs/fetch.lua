local driver = require('luasql.sqlite3')
local env = driver.sqlite3()
local con = env:connect('fetch.db')
local cur = con:execute('SELECT id, name, amount FROM item')
local rows, sum = 0, 0
local id, name, amount = cur:fetch()
while id do
  sum = sum + amount
  rows = rows + 1
  id, name, amount = cur:fetch()
end
cur:close()
con:close()
env:close()
print(string.format('%d %.2f', rows, sum))
