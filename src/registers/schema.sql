-- The individual inventory book: one line per inventoried unit, under its inventory number.

create table lkonyv (
  id integer not null primary key,
  doktipus varchar(20),
  lbetu varchar(10),
  lszam integer,
  lszam2 integer,
  kelet date,
  cim varchar(500),
  szerzo varchar(200),
  kotet varchar(100),
  megjev varchar(20),
  egyszam integer,
  szakj varchar(100),
  raktj varchar(60),
  beszmod varchar(40),
  ar double precision,
  pnem varchar(10),
  gynyt varchar(20),
  tnyt varchar(20),
  jegyzet varchar(200),
  lhely varchar(60),
  megvane varchar(1),
  alldatum varchar(20),
  lmegj varchar(500),
  nemz varchar(1),
  kvtaros1 varchar(40),
  rdatum date,
  kvtaros2 varchar(40),
  mdatum date,
  statusz varchar(10)
);
create descending index lkonyv_id_desc on lkonyv (id);
create index lkonyv_lszam on lkonyv (lszam);
create index lkonyv_gynyt on lkonyv (gynyt);
create index lkonyv_tnyt on lkonyv (tnyt);
-- The author search is a prefix search on the search form of the author (db/Like.h).
create index lkonyv_szerzo_kereso on lkonyv computed by (lower(szerzo) collate UTF8);

-- The group register of accessions: one entry per accession lot, units broken down by reason,
-- document type and subject, with the lot's value. An entry is found by all its values: two
-- entries of a year may share a running number (an entry imported without a date is number 1).
create table csoplkvgy (
  ev integer,
  nev integer,
  sorszam integer,
  kelet date,
  szallito varchar(40),
  kisjegyz varchar(20),
  vetel integer,
  ajandek integer,
  konyv integer,
  av integer,
  mmedia integer,
  hangzo integer,
  mfilm integer,
  idkiadv integer,
  szakdoli integer,
  szj0 integer,
  szj13 integer,
  szj48 integer,
  szj59 integer,
  szj6 integer,
  szj7 integer,
  szakossz integer,
  szepir integer,
  ifj integer,
  ar double precision,
  pnem varchar(10),
  tetelsz varchar(20),
  palyazat varchar(5)
);
create index csoplkvgy_ev_nev on csoplkvgy (ev, nev);
create descending index csoplkvgy_sorszam_desc on csoplkvgy (sorszam);

-- The group register of deletions: one entry per discard list, units by reason, document type
-- and subject, with the value written off.
create table csoplkvt (
  ev integer,
  nev integer,
  sorszam integer,
  kelet date,
  tjegyzek varchar(14),
  elhaszn integer,
  elavulas integer,
  folospld integer,
  elveszett integer,
  vismajor integer,
  konyv integer,
  av integer,
  mmedia integer,
  hangzo integer,
  idkiadv integer,
  szakdoli integer,
  mfilm integer,
  szj0 integer,
  szj13 integer,
  szj48 integer,
  szj59 integer,
  szj6 integer,
  szj7 integer,
  szakossz integer,
  szepir integer,
  ifj integer,
  ar double precision,
  pnem varchar(3),
  tetelsz varchar(20)
);
create index csoplkvt_ev_nev on csoplkvt (ev, nev);
create descending index csoplkvt_sorszam_desc on csoplkvt (sorszam);

-- The stock balance: the summary lines of the closing steps (quarter, year, stock at the end of
-- the year) and the hand-entered opening stock.
create table csoplkvo (
  id integer not null primary key,
  ev integer,
  nev integer,
  megn varchar(20),
  doktipus varchar(20),
  db integer,
  szj0 integer,
  szj13 integer,
  szj48 integer,
  szj59 integer,
  szj6 integer,
  szj7 integer,
  szakossz integer,
  szepir integer,
  ifj integer,
  ar double precision,
  pnem varchar(20),
  nemz varchar(1)
);
create descending index csoplkvo_id_desc on csoplkvo (id);
create index csoplkvo_ev_nev on csoplkvo (ev, nev);

-- The stock lines of the national-minority collection.
create table csoplkvossz (
  id integer not null primary key,
  ev integer,
  nev integer,
  megn varchar(20),
  doktipus varchar(20),
  db integer,
  szj0 integer,
  szj13 integer,
  szj48 integer,
  szj59 integer,
  szj6 integer,
  szj7 integer,
  szakossz integer,
  szepir integer,
  ifj integer,
  ar double precision,
  pnem varchar(20),
  nemz varchar(1)
);
create descending index csoplkvossz_id_desc on csoplkvossz (id);
