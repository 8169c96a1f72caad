-- The month's usage sheet of one department, one row per day, emptied and refilled by every
-- monthly list; the printed sheet reads it. A count of 0 is left null, so it prints as an empty cell.
create table olvstat (
  nap integer not null primary key,
  beiratk integer,
  kolcsgy integer,
  kolcsf integer,
  kdgy integer,
  kdf integer,
  lgy integer,
  lf integer,
  rgy integer,
  rf integer,
  inetgy integer,
  inetf integer,
  kerolv integer,
  kerkv integer
);

-- The registration log of one department and month, one row per registered reader, emptied and
-- refilled by every monthly list. id is the running number printed in the log.
create table beirnaplo (
  id integer not null primary key,
  sorszam computed by (id),
  nyilvszam integer,
  kelt date,
  nev varchar(60),
  lakhely varchar(170),
  neme varchar(5),
  kor integer,
  fogl varchar(60)
);
