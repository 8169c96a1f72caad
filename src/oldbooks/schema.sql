-- The catalogue of old and rare books: the records with their provenance and uniform headings,
-- the titles a record is found by, its copies, and the pictures taken of it.
-- Text columns take the database's default collation (Unicode, Hungarian order). A row of UTF8
-- columns may declare at most about 16,000 characters in all, which rkonyv stays within.

create table rkonyv (
  id integer not null primary key,
  nyilvszam varchar(30),
  jelzet varchar(60),
  szerzo varchar(200),
  fc varchar(500),
  ac varchar(500),
  pc varchar(300),
  pac varchar(300),
  ecim varchar(300),
  szerad varchar(500),
  kiadjel varchar(100),
  kiadas varchar(200),
  kiado varchar(200),
  nyomda varchar(200),
  nyomdasz varchar(200),
  kiadev1 varchar(40),
  kiadev2 varchar(20),
  ter varchar(100),
  kotet varchar(800),
  coll varchar(300),
  sorozat varchar(300),
  sorszam varchar(60),
  tartalom varchar(1500),
  nyelv varchar(40),
  posesor varchar(500),
  exlibris varchar(300),
  pecset varchar(300),
  kotes varchar(300),
  targy varchar(1000),
  eszerz varchar(200),
  ekiadas varchar(200),
  ekiado varchar(200),
  enyomda varchar(200),
  enyomdasz varchar(200),
  epos varchar(300),
  elib varchar(300),
  epecs varchar(300),
  megj varchar(1200),
  hiv varchar(1000),
  kvtaros1 varchar(40),
  rdatum date,
  kvtaros2 varchar(40),
  mdatum date
);
create descending index rkonyv_id_desc on rkonyv (id);
create index rkonyv_nyilvszam on rkonyv (nyilvszam);
create index rkonyv_rdatum on rkonyv (rdatum);
-- The search forms the author and title searches walk (see db::matchText).
create index rkonyv_szerzo_kereso on rkonyv computed by (lower(szerzo) collate UTF8);
create index rkonyv_fc_kereso on rkonyv computed by (lower(fc) collate UTF8);

-- The titles an old book can be found by, rebuilt from the record's title fields on every save.
create table rcim (
  sorszam integer not null primary key,
  id integer,
  cim varchar(500)
);
create descending index rcim_sorszam_desc on rcim (sorszam);
create index rcim_id on rcim (id);

-- Copies of an old book.
create table rkvpld (
  sorszam integer not null primary key,
  id integer,
  lbetu varchar(10),
  lszam integer,
  lszam2 integer,
  vonalkod varchar(40),
  kotszam varchar(20),
  lhely varchar(60),
  statusz varchar(30),
  megj varchar(500),
  tulaj varchar(20),
  alldatum varchar(20),
  kvtaros1 varchar(40),
  rdatum date,
  kvtaros2 varchar(40),
  mdatum date
);
create descending index rkvpld_sorszam_desc on rkvpld (sorszam);
create index rkvpld_id on rkvpld (id);
create index rkvpld_lszam on rkvpld (lszam);

-- Pictures taken of a book: what a picture shows and its file name. `id` is the row's own key,
-- so a picture can be changed or deleted without touching another with the same texts.
create table regikep (
  id integer not null primary key,
  konyvkod integer,
  kepnev varchar(200),
  kepfile varchar(200)
);
create descending index regikep_id_desc on regikep (id);
create index regikep_konyvkod on regikep (konyvkod);
