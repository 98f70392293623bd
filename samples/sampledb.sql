-- The sample database of the demo: a small shop with customers, products,
-- orders and their lines, and a table for applications stored in the
-- database. The rows are generated, so the script stays short.
BEGIN;

CREATE TABLE region (
  region_id INTEGER PRIMARY KEY,
  name VARCHAR(20) NOT NULL
);
INSERT INTO region VALUES (1, 'North'), (2, 'South'), (3, 'East'), (4, 'West');

CREATE TABLE customer (
  cust_id INTEGER PRIMARY KEY,
  name VARCHAR(30) NOT NULL,
  city VARCHAR(20),
  region_id INTEGER REFERENCES region (region_id),
  credit_limit DECIMAL(10,2),
  since DATE
);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)
INSERT INTO customer
SELECT i,
       (SELECT value FROM json_each('["Archer","Baker","Carter","Dalton","Ellis","Fisher","Garner","Hughes","Irving","Jensen"]')
         WHERE key = (i - 1) % 10) || ' & ' ||
       (SELECT value FROM json_each('["Sons","Partners","Trading","Supply","Works","Goods"]') WHERE key = (i - 1) % 6),
       (SELECT value FROM json_each('["Aberton","Bellmead","Corwick","Dunmore","Eastleigh","Fairhaven","Glenrock","Harlow"]')
         WHERE key = (i * 7) % 8),
       1 + i % 4,
       1000 + (i * 250) % 9000,
       date('2018-01-01', '+' || (i * 37) || ' days')
FROM n;

CREATE TABLE product (
  prod_id INTEGER PRIMARY KEY,
  name VARCHAR(30) NOT NULL,
  category CHAR(4) NOT NULL,
  price DECIMAL(8,2) NOT NULL,
  in_stock SMALLINT NOT NULL,
  description LONG VARCHAR
);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)
INSERT INTO product
SELECT i,
       (SELECT value FROM json_each('["Bolt","Nut","Washer","Hinge","Bracket","Spring","Clamp","Gasket"]')
         WHERE key = (i - 1) % 8) || ' ' ||
       (SELECT value FROM json_each('["M4","M6","M8","M10","M12"]') WHERE key = (i - 1) / 8),
       (SELECT value FROM json_each('["FAST","FAST","FAST","FIT","FIT","FIT","FIT","SEAL"]') WHERE key = (i - 1) % 8),
       round(0.15 + ((i * 53) % 400) / 20.0, 2),
       (i * 17) % 500,
       'Sample part ' || i || ', sold by the box.'
FROM n;

CREATE TABLE orders (
  order_id INTEGER PRIMARY KEY,
  cust_id INTEGER NOT NULL REFERENCES customer (cust_id),
  ordered TIMESTAMP NOT NULL,
  status CHAR(1) NOT NULL
);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
INSERT INTO orders
SELECT i, 1 + (i * 13) % 60,
       strftime('%Y-%m-%d %H:%M:%S', '2024-01-01 08:00:00', '+' || (i * 2) || ' days', '+' || (i * 97 % 600) || ' minutes'),
       substr('NSSDDD', 1 + i % 6, 1)
FROM n;

CREATE TABLE order_item (
  order_id INTEGER NOT NULL REFERENCES orders (order_id),
  line SMALLINT NOT NULL,
  prod_id INTEGER NOT NULL REFERENCES product (prod_id),
  quantity INTEGER NOT NULL,
  PRIMARY KEY (order_id, line)
);
WITH RECURSIVE o(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM o WHERE i < 150),
     l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < 3)
INSERT INTO order_item
SELECT i, j, 1 + (i * 11 + j * 7) % 40, 1 + (i + j * 5) % 25
FROM o, l WHERE j <= 1 + i % 3;

CREATE INDEX orders_by_customer ON orders (cust_id);

-- Applications kept in the database: name, the application file, and when
-- it was last written.
CREATE TABLE applib (
  TQNAME VARCHAR(18) PRIMARY KEY,
  TQAPP LONG VARCHAR,
  TQLASTMOD TIMESTAMP
);

COMMIT;
