CREATE TABLE goods (name VARCHAR(20), price DECIMAL(8,2), sold DATE, qty INTEGER);
INSERT INTO goods VALUES ('pen', 1234.5, '2026-03-01', 3), ('ink', 2.25, '2025-12-24', 10);
