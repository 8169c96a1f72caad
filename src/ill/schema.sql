-- Inter-library loans: the library's documents lent to other libraries for their readers
-- (kvkozi1) and the documents requested from other libraries for the library's own readers
-- (kvkozi2). Entries are numbered within their year; dates are "yyyy.mm.dd." texts, so the monthly
-- statistics select a month by comparing them as text.

create table kvkozi1 (
  ev varchar(4) not null,
  sorszam integer not null,
  vonalkod varchar(40),
  doktipus varchar(20),
  kvtar varchar(20),
  kerdatum varchar(11),
  kolcsdatum varchar(11),
  lejardatum varchar(11),
  teljesitve varchar(5),
  forma varchar(20),
  megj varchar(200),
  vissza varchar(5),
  fizetve varchar(9),
  kvtaros varchar(40),
  primary key (ev, sorszam)
);
create descending index kvkozi1_ev_sorszam_desc on kvkozi1 (ev, sorszam);
create index kvkozi1_kerdatum on kvkozi1 (kerdatum);

create table kvkozi2 (
  ev varchar(4) not null,
  sorszam integer not null,
  szerzo varchar(50),
  cim varchar(60),
  olvkod varchar(40),
  kvtar varchar(20),
  doktipus varchar(20),
  kerdatum varchar(11),
  megjott varchar(5),
  kolcsdatum varchar(11),
  lejardatum varchar(11),
  megj varchar(200),
  forma varchar(1),
  vissza1 varchar(11),
  vissza2 varchar(5),
  vissza3 varchar(11),
  fizetve varchar(9),
  kvtaros varchar(40),
  primary key (ev, sorszam)
);
create descending index kvkozi2_ev_sorszam_desc on kvkozi2 (ev, sorszam);
create index kvkozi2_kerdatum on kvkozi2 (kerdatum);
create index kvkozi2_cim_kereso on kvkozi2 computed by (lower(cim) collate UTF8);
