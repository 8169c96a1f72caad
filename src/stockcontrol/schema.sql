-- Stock control: the discard lists (one row per item on a list; a list exists while lines carry
-- its number) and the barcodes scanned at a stock check.

create table selejtj (
  id integer not null primary key,
  jegyzek varchar(14),
  sorszam integer,
  doktipus varchar(20),
  lbetu varchar(10),
  lszam integer,
  lszam2 integer,
  szerzo varchar(200),
  cim varchar(500),
  db integer,
  ar double precision,
  pnem varchar(10),
  szakj varchar(100),
  raktj varchar(60),
  lhely varchar(60),
  torles varchar(30),
  kotszam varchar(20),
  lezart varchar(10)
);
create descending index selejtj_id_desc on selejtj (id);
create index selejtj_jegyzek on selejtj (jegyzek);
create index selejtj_lszam on selejtj (lszam);

-- The discarded stock the discard-list window searches: every line of every list.
create view selejtkv as select id, jegyzek, sorszam, doktipus, lbetu, lszam, lszam2, szerzo, cim, db, ar, pnem,
  szakj, raktj, lhely, torles, kotszam, lezart from selejtj;

-- Barcodes scanned at a stock check, in the order they were read.
create table alell (
  id integer not null primary key,
  vonalkod varchar(40)
);
create descending index alell_id_desc on alell (id);
