CREATE TABLE fruit (name VARCHAR(20), price DECIMAL(8,2));
INSERT INTO fruit VALUES ('pear', 2.5), ('apple', 1.25), ('fig', 3), ('kiwi', 0.75);
