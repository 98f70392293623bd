CREATE TABLE orders (id INTEGER, customer VARCHAR(20));
INSERT INTO orders VALUES (1, 'ann'), (2, 'bob'), (3, 'cy');
CREATE TABLE lines (order_id INTEGER, item VARCHAR(20), qty DECIMAL(8,2));
INSERT INTO lines VALUES (1, 'pen', 1), (2, 'ink', 2.5), (2, 'cap', 1), (3, 'pad', 4);
