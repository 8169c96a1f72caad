-- Acquisition: the yearly register of acquisition invoices (and gifts), and the desiderata /
-- order list.

-- One row per invoice or gift; numbered within the calendar year of its date.
create table kiadas (
  datum date not null,
  id integer not null,
  szallito varchar(100),
  szlaszam varchar(40),
  jel varchar(40),
  konyv numeric(15, 2),
  av numeric(15, 2),
  hg numeric(15, 2),
  mmedia numeric(15, 2),
  mfilm numeric(15, 2),
  ossz numeric(15, 2),
  per numeric(15, 2),
  akonyv numeric(15, 2),
  aav numeric(15, 2),
  ahg numeric(15, 2),
  ammedia numeric(15, 2),
  gynyt varchar(20),
  primary key (datum, id)
);
create descending index kiadas_id_desc on kiadas (id);

-- One row per wanted document; archiv = 'i' once dealt with.
create table desid (
  id integer not null primary key,
  doktipus varchar(30),
  szerzo varchar(200),
  cim varchar(500),
  kiado varchar(200),
  kiadev varchar(20),
  beszhely varchar(100),
  megj varchar(500),
  datum date,
  lhely varchar(60),
  statusz varchar(30),
  db integer,
  ar numeric(15, 2),
  kvtaros varchar(40),
  archiv varchar(1)
);
create descending index desid_id_desc on desid (id);
create index desid_szerzo_kereso on desid computed by (lower(szerzo) collate UTF8);
create index desid_cim_kereso on desid computed by (lower(cim) collate UTF8);
