-- Periodicals: titles with their name and title index, subscriptions (one row per copy that
-- comes to the library), the received issues (cardex), the register of periodical invoices, and
-- articles with their own title and name index.
-- Text columns take the database's default collation (Unicode, Hungarian order). Typed text is
-- matched against a column's search form, lower(...) collate UTF8, which the *_kereso indexes serve.

create table periodika (
  id integer not null primary key,
  nyilvkod varchar(10),
  nyilvszam integer,
  fc varchar(300),
  ac varchar(300),
  melleklap varchar(500),
  elozmeny varchar(300),
  folyt varchar(500),
  pc varchar(300),
  pac varchar(300),
  szer varchar(500),
  szerk varchar(500),
  kiadjel varchar(100),
  szam varchar(100),
  testulet varchar(200),
  kiadas varchar(100),
  kiado varchar(200),
  ter varchar(100),
  kiadev varchar(20),
  indev varchar(20),
  megszun varchar(20),
  megj varchar(1000),
  sc varchar(300),
  issn varchar(40),
  tszo varchar(1000),
  eto varchar(300),
  utalo varchar(1000),
  per varchar(40),
  beszerzes varchar(40),
  nyelv varchar(40),
  orszag varchar(40),
  szallito varchar(100),
  szlaszam varchar(40),
  elofizar numeric(15, 2),
  pnem varchar(10),
  kvtaros1 varchar(40),
  rdatum date,
  kvtaros2 varchar(40),
  mdatum date
);
create descending index periodika_id_desc on periodika (id);
create index periodika_nyilvszam on periodika (nyilvszam);
create descending index periodika_nyilvszam_desc on periodika (nyilvszam);
create index periodika_fc on periodika (fc);
create index periodika_fc_kereso on periodika computed by (lower(fc) collate UTF8);

-- Subscriptions: one row per copy of a title that the library receives.
create table pelofiz (
  id integer not null primary key,
  ujsagid integer,
  lhely varchar(60),
  statusz varchar(30),
  megorzes varchar(30),
  orzdatum date
);
create descending index pelofiz_id_desc on pelofiz (id);
create index pelofiz_ujsagid on pelofiz (ujsagid);

-- Received issues, one row per issue of one subscription. sorszam is the subscription number of
-- an older layout, kept for old data and not maintained.
create table pcardex (
  id integer not null primary key,
  ujsagid integer,
  elofizid integer,
  ev integer,
  evfolyam varchar(20),
  szam1 integer,
  szam varchar(20),
  ar numeric(15, 2),
  pnem varchar(10),
  vonalkod varchar(40),
  lbetu varchar(10),
  lszam1 integer,
  lszam2 integer,
  megj varchar(200),
  kvtaros varchar(40),
  datum date,
  sorszam integer
);
create descending index pcardex_id_desc on pcardex (id);
create index pcardex_title_issue on pcardex (ujsagid, elofizid, ev);
create index pcardex_elofizid on pcardex (elofizid);
create index pcardex_vonalkod on pcardex (vonalkod);

-- The register of periodical invoices, numbered within the calendar year.
create table perkiadas (
  id integer not null primary key,
  datum date,
  sorszam integer,
  szallito varchar(100),
  szlaszam varchar(40),
  ar1 numeric(15, 2)
);
create descending index perkiadas_id_desc on perkiadas (id);
create index perkiadas_datum on perkiadas (datum);

-- Name index of the titles (editors and editing bodies), rebuilt at every save of a title.
create table pszerzo (
  sorszam integer not null primary key,
  id integer,
  doktipus varchar(20),
  szerzo varchar(200)
);
create descending index pszerzo_sorszam_desc on pszerzo (sorszam);
create index pszerzo_id on pszerzo (id);
create index pszerzo_kereso on pszerzo computed by (lower(szerzo) collate UTF8);

-- Title index of the titles, rebuilt at every save of a title.
create table pcim (
  sorszam integer not null primary key,
  id integer,
  doktipus varchar(20),
  cim varchar(300)
);
create descending index pcim_sorszam_desc on pcim (sorszam);
create index pcim_id on pcim (id);
create index pcim_kereso on pcim computed by (lower(cim) collate UTF8);

-- Articles. ujsagcim names the periodical by its title text; ujsagid is not filled by the screen.
create table cikk (
  id integer not null primary key,
  ujsagid integer,
  ccim varchar(500),
  cac varchar(500),
  szerzo varchar(300),
  alnev varchar(100),
  ujsagcim varchar(300),
  issn varchar(40),
  szam varchar(60),
  ter varchar(60),
  tft varchar(500),
  annotacio varchar(4000),
  nyelv varchar(40),
  megj varchar(500),
  tszo varchar(500),
  lhely varchar(60),
  tartalom varchar(1000),
  kvtaros1 varchar(40),
  rdatum date,
  kvtaros2 varchar(40),
  mdatum date
);
create descending index cikk_id_desc on cikk (id);
create index cikk_ccim_kereso on cikk computed by (lower(ccim) collate UTF8);
create index cikk_szerzo_kereso on cikk computed by (lower(szerzo) collate UTF8);

-- Title index of the articles (periodical title, article title, subtitle).
create table ccim (
  sorszam integer not null primary key,
  id integer,
  cim varchar(500)
);
create descending index ccim_sorszam_desc on ccim (sorszam);
create index ccim_id on ccim (id);
create index ccim_kereso on ccim computed by (lower(cim) collate UTF8);

-- Name index of the articles (authors, pseudonym, further authors).
create table cszerzo (
  sorszam integer not null primary key,
  id integer,
  szerzo varchar(300)
);
create descending index cszerzo_sorszam_desc on cszerzo (sorszam);
create index cszerzo_id on cszerzo (id);
create index cszerzo_kereso on cszerzo computed by (lower(szerzo) collate UTF8);
