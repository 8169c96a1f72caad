-- Search texts of the catalogue records: one row per record and searched column that has a value,
-- in the form the search compares (lower-cased; the UDC number as stored), under the code-point
-- collation. A search over one of these columns scans these narrow rows instead of the wide
-- records (each of which the engine unpacks to its full declared length of some 80 kB).
-- `mezo` is the position of the criterion in the search window's list:
-- 2 subject (tszo), 3 publication (kiadas), 5 printer (nyomda), 6 UDC (eto), 7 ISBN, 8 ISSN,
-- 9 TMT, 10 language (nyelv).
create table konyv_kereso (
  id integer not null,
  mezo smallint not null,
  szoveg varchar(1000) character set UTF8 collate UTF8,
  primary key (mezo, id)
);
create index konyv_kereso_id on konyv_kereso (id);
-- Whole texts and beginnings (at most 32 characters are typed) are found through the first 60
-- characters: an index key of the whole text could outgrow the engine's limit.
create index konyv_kereso_eleje on konyv_kereso computed by (substring(szoveg from 1 for 60));

-- The columns of a record that hits are sorted by (and the year, which the year search compares),
-- as the record holds them: a search reads these for each of its hits instead of the wide record.
-- `fc_kulcs` is the title's collation key under the Hungarian collation, the first 100 bytes in
-- hexadecimal (retrieval/TitleKey.h): its index lists the titles in Hungarian order, which the
-- language search walks page by page. The program writes it (the engine cannot make the key);
-- it is null for a row the trigger below has just written.
create table konyv_sorrend (
  id integer not null primary key,
  szerzo varchar(200),
  fc varchar(500),
  kiadas varchar(200),
  kiadev varchar(20),
  tszo varchar(1000),
  nyomda varchar(200),
  tmt varchar(800),
  eto varchar(300),
  fc_kulcs varchar(200) character set ASCII
);
create index konyv_sorrend_kiadev on konyv_sorrend (kiadev);
create index konyv_sorrend_fc_kulcs on konyv_sorrend (fc_kulcs);

-- Every insert, change and deletion of a record rewrites its search texts and sort columns.
create trigger konyv_kereso_iras for konyv active after insert or update or delete position 10 as
begin
  if (not inserting) then
  begin
    delete from konyv_kereso where id = old.id;
    delete from konyv_sorrend where id = old.id;
  end
  if (not deleting) then
  begin
    insert into konyv_sorrend (id, szerzo, fc, kiadas, kiadev, tszo, nyomda, tmt, eto)
      values (new.id, new.szerzo, new.fc, new.kiadas, new.kiadev, new.tszo, new.nyomda, new.tmt, new.eto);
    if (new.tszo is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 2, lower(new.tszo));
    if (new.kiadas is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 3, lower(new.kiadas));
    if (new.nyomda is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 5, lower(new.nyomda));
    if (new.eto is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 6, new.eto);
    if (new.isbn is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 7, lower(new.isbn));
    if (new.issn is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 8, lower(new.issn));
    if (new.tmt is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 9, lower(new.tmt));
    if (new.nyelv is not null) then
      insert into konyv_kereso (id, mezo, szoveg) values (new.id, 10, lower(new.nyelv));
  end
end;

-- A catalogue that had records before these tables came gets their rows once.
insert into konyv_kereso (id, mezo, szoveg) select id, 2, lower(tszo) from konyv where tszo is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 3, lower(kiadas) from konyv where kiadas is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 5, lower(nyomda) from konyv where nyomda is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 6, eto from konyv where eto is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 7, lower(isbn) from konyv where isbn is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 8, lower(issn) from konyv where issn is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 9, lower(tmt) from konyv where tmt is not null;
insert into konyv_kereso (id, mezo, szoveg) select id, 10, lower(nyelv) from konyv where nyelv is not null;
insert into konyv_sorrend (id, szerzo, fc, kiadas, kiadev, tszo, nyomda, tmt, eto)
  select id, szerzo, fc, kiadas, kiadev, tszo, nyomda, tmt, eto from konyv;

-- Every ending of the ISBN and ISSN search texts (`mezo` 7 and 8, the texts lower-cased, each
-- ending cut to 32 characters): a part search walks the index by the typed text as the beginning
-- of an ending instead of scanning every number (a text contains a part exactly when one of its
-- endings begins with it; the typed pattern is at most 32 characters).
create table konyv_szam_vege (
  mezo smallint not null,
  vege varchar(32) character set UTF8 not null collate UTF8,
  id integer not null
);
create index konyv_szam_vege_vege on konyv_szam_vege (mezo, vege);
create index konyv_szam_vege_id on konyv_szam_vege (id);

create trigger konyv_szam_vege_iras for konyv active after insert or update or delete position 11 as
begin
  if (not inserting) then
    delete from konyv_szam_vege where id = old.id;
  if (not deleting) then
    insert into konyv_szam_vege (mezo, vege, id)
      with recursive vegek (mezo, maradek) as (
        select 7, lower(new.isbn) from rdb$database where char_length(new.isbn) > 0
        union all select 8, lower(new.issn) from rdb$database where char_length(new.issn) > 0
        union all select mezo, substring(maradek from 2) from vegek where char_length(maradek) > 1)
      select mezo, substring(maradek from 1 for 32), new.id from vegek;
end;

-- A catalogue that had records before this table came gets their endings once.
insert into konyv_szam_vege (mezo, vege, id)
  with recursive vegek (mezo, id, maradek) as (
    select 7, id, lower(isbn) from konyv where char_length(isbn) > 0
    union all select 8, id, lower(issn) from konyv where char_length(issn) > 0
    union all select mezo, id, substring(maradek from 2) from vegek where char_length(maradek) > 1)
  select mezo, substring(maradek from 1 for 32), id from vegek;

-- The author and title index rows lower-cased, under the code-point collation: a part search of
-- a heading compares these with "like" instead of folding the letter case of every heading of the
-- catalogue on every search (a third of the search's time at 100,000 records). Kept by triggers on
-- the index rows, never written by the program.
create table kszerzo_szoveg (
  sorszam integer not null primary key,
  id integer,
  szoveg varchar(200) character set UTF8 collate UTF8
);
create table kcim_szoveg (
  sorszam integer not null primary key,
  id integer,
  szoveg varchar(500) character set UTF8 collate UTF8
);

create trigger kszerzo_szoveg_iras for kszerzo active after insert or update or delete position 10 as
begin
  if (not inserting) then
    delete from kszerzo_szoveg where sorszam = old.sorszam;
  if (not deleting) then
    insert into kszerzo_szoveg (sorszam, id, szoveg) values (new.sorszam, new.id, lower(new.szerzo));
end;

create trigger kcim_szoveg_iras for kcim active after insert or update or delete position 10 as
begin
  if (not inserting) then
    delete from kcim_szoveg where sorszam = old.sorszam;
  if (not deleting) then
    insert into kcim_szoveg (sorszam, id, szoveg) values (new.sorszam, new.id, lower(new.cim));
end;

-- A catalogue that had index rows before these tables came gets their texts once.
insert into kszerzo_szoveg (sorszam, id, szoveg) select sorszam, id, lower(szerzo) from kszerzo;
insert into kcim_szoveg (sorszam, id, szoveg) select sorszam, id, lower(cim) from kcim;
