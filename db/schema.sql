/* Database of the BRYM system as used by the administration module.
   Dialect 3. The database is created with DEFAULT CHARACTER SET UTF8; this
   script makes UNICODE the default collation of UTF8 and then creates the
   objects inside it and the constant rows.
   Date columns are TIMESTAMP; date-only values are stored at midnight.
   No foreign keys: the program deletes in its own order, and the permanent
   purge of a work station leaves rows elsewhere that still refer to it. */

/* Every text column takes UNICODE, ICU's root order: UPPER knows the Polish
   letters, and no collation on an ICU locale is used (a locale collation takes
   a Firebird 3 server down at its first use after a quiet spell). The program
   orders texts in Polish alphabetical order by a key of its own (kluczPolski).
   It must be the default before the first table, since a column takes the
   default collation of its character set when it is created. */
ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;

/* ------------------------------------------------------------------------
   Shared tables
   ------------------------------------------------------------------------ */

/* Structure element (TypStrukt 0) or work station (TypStrukt 1), one row per
   tree node. Id is assigned by the program (largest + 1). */
CREATE TABLE OStrukt (
  Id            INTEGER NOT NULL,
  IDRodzStrukt  INTEGER DEFAULT 0 NOT NULL,
  NrPoz         INTEGER DEFAULT 0 NOT NULL,
  TypStrukt     INTEGER DEFAULT 0 NOT NULL,
  SkrotNazwa    VARCHAR(100),
  Kod           VARCHAR(50),
  Nazwa         VARCHAR(250),
  Gmina         VARCHAR(80),
  Miejscow      VARCHAR(80),
  Adres         VARCHAR(80),
  KodPocz       VARCHAR(6),
  Telefon       VARCHAR(12),
  Fax           VARCHAR(12),
  NIP           VARCHAR(20),
  NrPIS         VARCHAR(8),
  NrRegon       VARCHAR(16),
  KodEKD        VARCHAR(8),
  BranzaKGN     VARCHAR(3),
  Usuniety      INTEGER DEFAULT 0 NOT NULL,
  DataUtw       TIMESTAMP NOT NULL,
  DataUsun      TIMESTAMP,
  Email         VARCHAR(38),
  PlikLogo      VARCHAR(32),
  Stat          INTEGER DEFAULT 0,
  KodPKD        VARCHAR(7),
  CONSTRAINT PK_OStrukt PRIMARY KEY (Id)
);
CREATE INDEX IX_OStrukt_Poz ON OStrukt (NrPoz, IDRodzStrukt);

/* Work station: one row per OStrukt row of TypStrukt 1, same Id. */
CREATE TABLE OStanow (
  Id            INTEGER NOT NULL,
  Lokalizacja   VARCHAR(200),
  NumerRej      VARCHAR(50),
  MaKontyn      CHAR(1) DEFAULT 'N',
  IDKontynStan  INTEGER DEFAULT 0,
  Opis          BLOB SUB_TYPE TEXT,
  Blokada       INTEGER DEFAULT 0,
  CompName      VARCHAR(64),
  CzasRozp      TIMESTAMP,
  CzasZak       TIMESTAMP,
  ZmStrZatr     INTEGER DEFAULT 0,
  CONSTRAINT PK_OStanow PRIMARY KEY (Id)
);

/* Person. Plec: 1 man, 2 woman, 3 pregnant woman, 4 juvenile man,
   5 juvenile woman. TypDok: 0 none, 1 identity card, 2 passport. */
CREATE TABLE ODanOs (
  IdOsoby       INTEGER NOT NULL,
  Nazwisko      VARCHAR(50) NOT NULL,
  Imie          VARCHAR(30) NOT NULL,
  Pesel         VARCHAR(15),
  Plec          SMALLINT DEFAULT 1 NOT NULL,
  ImOjca        VARCHAR(15),
  DataUr        TIMESTAMP,
  MiejsceUr     VARCHAR(50),
  NIP           VARCHAR(15),
  KodPocz       VARCHAR(6),
  Miejscow      VARCHAR(32),
  Wojew         VARCHAR(32),
  Ulica         VARCHAR(32),
  NrUl          VARCHAR(9),
  NrMiesz       VARCHAR(9),
  TypDok        SMALLINT DEFAULT 0 NOT NULL,
  NrDok         VARCHAR(15),
  TypPrac       SMALLINT DEFAULT 0,
  StopSl        VARCHAR(30),
  TypSlBhp      SMALLINT DEFAULT 0,
  KompSlBhp     SMALLINT DEFAULT 0,
  NEP           VARCHAR(15),
  DataINSERT    TIMESTAMP,
  UzytkINSERT   VARCHAR(16),
  DataUPDATE    TIMESTAMP,
  UzytkUPDATE   VARCHAR(16),
  CompName      VARCHAR(64),
  CzasRozp      TIMESTAMP,
  CzasZak       TIMESTAMP,
  CONSTRAINT PK_ODanOs PRIMARY KEY (IdOsoby)
);
CREATE INDEX IX_ODanOs_Nazwisko ON ODanOs (Nazwisko, Imie);
/* Persons are found by the identifier configured as identifying them (the import). */
CREATE INDEX IX_ODanOs_Pesel ON ODanOs (Pesel);
CREATE INDEX IX_ODanOs_NIP ON ODanOs (NIP);
CREATE INDEX IX_ODanOs_NEP ON ODanOs (NEP);

/* Person on a work station from DataZatr to DataZak (NULL = still there).
   Trainings: 't' done, 'n' not. */
CREATE TABLE OPracow (
  IdPrac        INTEGER NOT NULL,
  IdStan        INTEGER NOT NULL,
  DataZatr      TIMESTAMP NOT NULL,
  DataZak       TIMESTAMP,
  IdZawod       INTEGER DEFAULT 0,
  SzkWstepne    CHAR(1) DEFAULT 'n',
  SzkInstr      CHAR(1) DEFAULT 'n',
  SzkPodst      CHAR(1) DEFAULT 'n',
  SzkOkres      CHAR(1) DEFAULT 'n',
  IdUmowy       INTEGER DEFAULT 0,
  Stat          INTEGER DEFAULT 0,
  CONSTRAINT PK_OPracow PRIMARY KEY (IdPrac, IdStan, DataZatr)
);
CREATE INDEX IX_OPracow_IdStan ON OPracow (IdStan);

/* Period of employment in the enterprise; DataZwol NULL = open period.
   No key: the clean-up repairs duplicate (IdPrac, DataZatr) rows. */
CREATE TABLE OStanZatr (
  IdPrac        INTEGER NOT NULL,
  DataZatr      TIMESTAMP,
  DataZwol      TIMESTAMP,
  Stat          INTEGER DEFAULT 0
);
CREATE INDEX IX_OStanZatr_IdPrac ON OStanZatr (IdPrac);

/* Staffing of a work station in a year. The column order is fixed: rows are
   inserted without a column list. */
CREATE TABLE OZatrudn (
  IDStan        INTEGER NOT NULL,
  Rok           INTEGER NOT NULL,
  Mezczyzni     INTEGER DEFAULT 0,
  Kobiety       INTEGER DEFAULT 0,
  Mlodociani    INTEGER DEFAULT 0,
  Nocni         INTEGER DEFAULT 0,
  Zagrozeni     INTEGER,
  Uciazliwi     INTEGER,
  CONSTRAINT PK_OZatrudn PRIMARY KEY (IDStan, Rok)
);

/* System-wide parameters, one row. IdentPracow: bit set 1 PESEL, 2 NIP,
   4 NEP; UnikPracow: 1 PESEL, 2 NIP, 3 NEP must be filled and unique. */
CREATE TABLE OPARAM (
  IdentPracow   INTEGER,
  UnikPracow    INTEGER,
  PolitykaHasel INTEGER,
  PathObieg     VARCHAR(255)
);

/* Users of the whole system and their rights (0 none, 1 view, 2 full).
   HASLO holds the scrambled single-byte password. The 68 rights keep
   their order: the login reads them positionally. */
CREATE TABLE APRAWADOSTEPU (
  Id            INTEGER NOT NULL,
  NAZWAUZYTK    VARCHAR(16) NOT NULL,
  IMIE          VARCHAR(30),
  NAZWISKO      VARCHAR(50),
  HASLO         VARCHAR(10) CHARACTER SET OCTETS,
  AZAKL         INTEGER DEFAULT 0,
  ACZYN         INTEGER DEFAULT 0,
  ACZYNSTAN     INTEGER DEFAULT 0,
  ASWIAD        INTEGER DEFAULT 0,
  AOCHRONY      INTEGER DEFAULT 0,
  APRAWDOPOD    INTEGER DEFAULT 0,
  AOSOB         INTEGER DEFAULT 0,
  AZAWODY       INTEGER DEFAULT 0,
  ACZYNNOSCI    INTEGER DEFAULT 0,
  AARCHIWUM     INTEGER DEFAULT 0,
  AWYPADKI      INTEGER DEFAULT 0,
  PSESJA        INTEGER DEFAULT 0,
  PCHEM         INTEGER DEFAULT 0,
  PPYLY         INTEGER DEFAULT 0,
  PBIOL         INTEGER DEFAULT 0,
  PHALAS        INTEGER DEFAULT 0,
  POSWIETL      INTEGER DEFAULT 0,
  PDRGAN        INTEGER DEFAULT 0,
  PPROMIEN      INTEGER DEFAULT 0,
  PELEKTROM     INTEGER DEFAULT 0,
  PMIKROKL      INTEGER DEFAULT 0,
  PMECH         INTEGER DEFAULT 0,
  PWYBPOZ       INTEGER DEFAULT 0,
  POBCSTAT      INTEGER DEFAULT 0,
  PMONOTYP      INTEGER DEFAULT 0,
  PWYSFIZ       INTEGER DEFAULT 0,
  POBCPSYCH     INTEGER DEFAULT 0,
  PSRODOCHR     INTEGER DEFAULT 0,
  PMETPOM       INTEGER DEFAULT 0,
  PWYPADCHOR    INTEGER DEFAULT 0,
  PDODINFOR     INTEGER DEFAULT 0,
  PPROFMED      INTEGER DEFAULT 0,
  PPROFTECH     INTEGER DEFAULT 0,
  PPROFORG      INTEGER DEFAULT 0,
  WKARTPOMP     INTEGER DEFAULT 0,
  WKARTPOMS     INTEGER DEFAULT 0,
  WZESTZBPOM    INTEGER DEFAULT 0,
  WKARTABEZP    INTEGER DEFAULT 0,
  WZ10          INTEGER DEFAULT 0,
  WINNE         INTEGER DEFAULT 0,
  WSKWPROTPW    INTEGER DEFAULT 0,
  WZESTZBWYP    INTEGER DEFAULT 0,
  WZESTSTATW    INTEGER DEFAULT 0,
  DDobor        INTEGER DEFAULT 0,
  DWybor        INTEGER DEFAULT 0,
  DWydruk       INTEGER DEFAULT 0,
  BAdmin        INTEGER DEFAULT 0,
  BStanow       INTEGER DEFAULT 0,
  BUzytk        INTEGER DEFAULT 0,
  BWydruk       INTEGER DEFAULT 0,
  PPRAD         INTEGER DEFAULT 0,
  WWydrZal      INTEGER DEFAULT 0,
  RDODCZYNCHEM  INTEGER DEFAULT 0,
  RKOPDANERYZ   INTEGER DEFAULT 0,
  BKOPDANEBHP   INTEGER DEFAULT 0,
  AWydruk       INTEGER DEFAULT 0,
  PUsunSesja    INTEGER DEFAULT 0,
  RDodLab       INTEGER DEFAULT 0,
  APrzywroc     INTEGER DEFAULT 0,
  ASYNCHO       INTEGER DEFAULT 0,
  LObieg        INTEGER DEFAULT 0,
  ABLOKWYPADKI  INTEGER DEFAULT 0,
  RWlasneKRT    INTEGER DEFAULT 0,
  RWlasneCzynn  INTEGER DEFAULT 0,
  PWlasneCzynn  INTEGER DEFAULT 0,
  POper         INTEGER DEFAULT 0,
  AOsobWysw     INTEGER DEFAULT 0,
  RRiskScore    INTEGER DEFAULT 0,
  ZmianaHasla   TIMESTAMP,
  CONSTRAINT PK_APRAWADOSTEPU PRIMARY KEY (Id)
);

/* Structure elements hidden from a user. */
CREATE TABLE ADostepStrukt (
  IdUzytk       INTEGER NOT NULL,
  IdStrukt      INTEGER NOT NULL,
  CONSTRAINT PK_ADostepStrukt PRIMARY KEY (IdUzytk, IdStrukt)
);

/* Function locks, held while the row exists. Several computers may hold the
   same bit, so there is no key. */
CREATE TABLE AdminBlock (
  CompName      VARCHAR(64),
  CzasRozp      TIMESTAMP,
  CzasZak       TIMESTAMP,
  RodzBlok      INTEGER,
  FunkBlok      INTEGER
);

/* Version of each module of the system. */
CREATE TABLE AWersjaMod (
  Modul         VARCHAR(20) NOT NULL,
  Numer         INTEGER,
  CONSTRAINT PK_AWersjaMod PRIMARY KEY (Modul)
);

/* Database state, one row; Blokada 1 = locked by the administrator. */
CREATE TABLE ADostep (
  Dostep        INTEGER,
  Wersja        VARCHAR(10),
  Blokada       INTEGER
);

/* Synchronisation state; DATASYNCHR NULL = not yet synchronised. */
CREATE TABLE ASYNSTANBAZY (
  DATASYNCHR    TIMESTAMP
);

/* ------------------------------------------------------------------------
   Records: occupational disease, attachments, dictionaries
   ------------------------------------------------------------------------ */

/* Reserved for the employment import. The row Id -1 is the persons' guard:
   every writer of a person changes it inside its transaction first, so that
   the look-up of a unique identifier and the insert after it are one step for
   all computers (the program adds the row when it is missing). */
CREATE TABLE OAktZatr (
  Id            INTEGER
);

/* Occupational disease and pension record, one row per person.
   TermReal 1899-12-30 = no due date. */
CREATE TABLE OOsChorZawRent (
  IDOsob        INTEGER NOT NULL,
  IDStan        INTEGER,
  DataChor      TIMESTAMP,
  NazChor       VARCHAR(64),
  NrStatChor    VARCHAR(16),
  TypChor       INTEGER,
  SkutChor      VARCHAR(250),
  ProcUszZdr    DOUBLE PRECISION,
  GrupRent      INTEGER,
  KwotOdszk     DOUBLE PRECISION,
  Wnioski       VARCHAR(250),
  DzialNapr     INTEGER,
  TermReal      TIMESTAMP,
  CONSTRAINT PK_OOsChorZawRent PRIMARY KEY (IDOsob)
);

/* Attachments; TYP 0 = of a work station (IDTYP). DATAWAZ 1899-12-30 = no
   expiry. */
CREATE TABLE OZALACZNIK (
  Id            INTEGER NOT NULL,
  IDTYP         INTEGER,
  TYP           INTEGER,
  NRZAL         INTEGER,
  TYTUL         VARCHAR(250),
  TRESC         BLOB SUB_TYPE TEXT,
  DATAWPR       TIMESTAMP,
  DATAWAZ       TIMESTAMP,
  CONSTRAINT PK_OZALACZNIK PRIMARY KEY (Id)
);
CREATE INDEX IX_OZALACZNIK_Typ ON OZALACZNIK (TYP, IDTYP);

/* Occupations with 7-digit codes. Id = value of the code; the four group
   levels are the key divided by 1 000 000, 100 000, 10 000 and 100.
   The column order is fixed: rows are inserted without a column list. */
CREATE TABLE DZawody (
  Id            INTEGER NOT NULL,
  IdGrupa1      INTEGER,
  IdGrupa2      INTEGER,
  IdGrupa3      INTEGER,
  IdGrupa4      INTEGER,
  Kod           VARCHAR(10),
  Nazwa         VARCHAR(200),
  CONSTRAINT PK_DZawody PRIMARY KEY (Id)
);

/* Occupations with 6-digit codes (up to 2010-06 and from 2010-07).
   NrPoz 4 = occupation, lower levels are groups; IdRodzStrukt = key div 100.
   Key = code value, + 1 000 000 when the code begins with "0".
   The column order is fixed: rows are inserted without a column list. */
CREATE TABLE DNewZawody (
  Id            INTEGER NOT NULL,
  IdRodzStrukt  INTEGER,
  NrPoz         INTEGER,
  Kod           VARCHAR(10),
  Nazwa         VARCHAR(200),
  CONSTRAINT PK_DNewZawody PRIMARY KEY (Id)
);

CREATE TABLE DNewZawody2010 (
  Id            INTEGER NOT NULL,
  IdRodzStrukt  INTEGER,
  NrPoz         INTEGER,
  Kod           VARCHAR(10),
  Nazwa         VARCHAR(200),
  CONSTRAINT PK_DNewZawody2010 PRIMARY KEY (Id)
);

/* Hazard groups and their factors (kept by the risk-assessment module). */
CREATE TABLE DGrupy (
  Id            INTEGER NOT NULL,
  NazwaGrupy    VARCHAR(255),
  CONSTRAINT PK_DGrupy PRIMARY KEY (Id)
);

CREATE TABLE DCzynn (
  Id            INTEGER NOT NULL,
  IdGrupy       INTEGER,
  Kod           VARCHAR(20),
  Nazwa         VARCHAR(255),
  CONSTRAINT PK_DCzynn PRIMARY KEY (Id)
);
CREATE INDEX IX_DCzynn_IdGrupy ON DCzynn (IdGrupy);

/* Personal protective equipment, old catalogue. Keys from GenDOchr (shared
   with DOchrZb). DataWaz 1899-12-30 = no expiry. */
CREATE TABLE DOchrOs (
  Id            INTEGER NOT NULL,
  NrOtva        VARCHAR(10),
  Nazwa         VARCHAR(255),
  Przeznacz     VARCHAR(1500),
  Przeciwsk     VARCHAR(1000),
  DataWaz       TIMESTAMP,
  CONSTRAINT PK_DOchrOs PRIMARY KEY (Id)
);

/* Links old catalogue items to hazard groups. No Id or Nazwa column: the
   dictionary joins it with unqualified names. */
CREATE TABLE DOchOsGr (
  IdWzor        INTEGER NOT NULL,
  IdGrup        INTEGER NOT NULL
);
CREATE INDEX IX_DOchOsGr_IdGrup ON DOchOsGr (IdGrup);

/* Personal protective equipment, certified catalogue (keys from GenDNewOchr).
   Status 1 valid, 0 not. */
CREATE TABLE DNewOchrOs (
  Id            INTEGER NOT NULL,
  NrCertyf      VARCHAR(25),
  NazwaTyp      VARCHAR(255),
  ParamOchr     VARCHAR(1100),
  Znak          VARCHAR(1000),
  WymNorm       VARCHAR(600),
  Status        SMALLINT,
  CONSTRAINT PK_DNewOchrOs PRIMARY KEY (Id)
);

CREATE TABLE DNewOchOsGr (
  IdOchr        INTEGER NOT NULL,
  IdGrup        INTEGER NOT NULL
);
CREATE INDEX IX_DNewOchOsGr_IdGrup ON DNewOchOsGr (IdGrup);

/* Collective protective measures (keys from GenDOchr, shared with DOchrOs). */
CREATE TABLE DOchrZb (
  Id            INTEGER NOT NULL,
  NazwaOchrZb   VARCHAR(255),
  CONSTRAINT PK_DOchrZb PRIMARY KEY (Id)
);

CREATE TABLE DOchZbGr (
  IdGrupy       INTEGER NOT NULL,
  IdOchrZb      INTEGER NOT NULL
);
CREATE INDEX IX_DOchZbGr_IdGrupy ON DOchZbGr (IdGrupy);

/* Reserved for the chemical agents data; no column is in use yet. */
CREATE TABLE DNDSChem (
  Id            INTEGER
);

/* ------------------------------------------------------------------------
   Temporary tables of the program: long Id lists joined into statements
   (IdPom) and the elements of a printout in their order (Id, Poz). Their rows
   belong to the connection that wrote them and go with it; several of each
   shape, so that one run can hold more than one at a time.
   ------------------------------------------------------------------------ */

CREATE GLOBAL TEMPORARY TABLE TempIdPom1 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom2 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom3 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom4 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom5 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom6 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom7 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempIdPom8 (IdPom INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz1 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz2 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz3 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz4 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz5 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz6 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz7 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;
CREATE GLOBAL TEMPORARY TABLE TempPoz8 (Id INTEGER, Poz INTEGER) ON COMMIT PRESERVE ROWS;

/* ------------------------------------------------------------------------
   Document circulation (kept by the circulation module)
   ------------------------------------------------------------------------ */

/* Document types by short name. */
CREATE TABLE LTypDok (
  Id            INTEGER NOT NULL,
  Skrot         VARCHAR(20),
  CONSTRAINT PK_LTypDok PRIMARY KEY (Id)
);

/* Circulation steps: StanObiekt 1 = the initiator's step, Id_1 = the
   receiving step. */
CREATE TABLE LObiegDok (
  Id            INTEGER NOT NULL,
  Id_1          INTEGER,
  IdTypDok      INTEGER,
  IdRoli        INTEGER,
  StanObiekt    INTEGER,
  CONSTRAINT PK_LObiegDok PRIMARY KEY (Id)
);

/* Users (APRAWADOSTEPU.Id) in circulation roles. */
CREATE TABLE LRoleOsoby (
  IdRoli        INTEGER,
  IdOsoby       INTEGER
);

/* Documents put into circulation. Five columns in this order (inserted
   without a column list, Id 0 = numbered here). */
CREATE TABLE LSesDokum (
  Id            INTEGER NOT NULL,
  NazwaPlik     VARCHAR(255),
  Pole3         INTEGER,
  IdTypDok      INTEGER,
  IdTabeli      INTEGER,
  CONSTRAINT PK_LSesDokum PRIMARY KEY (Id)
);

/* State of a document in its circulation. Eight columns in this order
   (inserted without a column list, Id 0 = numbered here). Stan: 0 open,
   2 done. */
CREATE TABLE LStanObieg (
  Id            INTEGER NOT NULL,
  IdSesDokum    INTEGER,
  IdObieg       INTEGER,
  IdRoli        INTEGER,
  Nadawca       VARCHAR(100),
  Stan          INTEGER,
  Pole7         VARCHAR(255),
  Pole8         INTEGER,
  CONSTRAINT PK_LStanObieg PRIMARY KEY (Id)
);

/* ------------------------------------------------------------------------
   Tables of the sibling modules: only the columns this module reads or
   deletes by
   ------------------------------------------------------------------------ */

/* Risk-assessment sessions of work stations. */
CREATE TABLE OSesPom (
  Id            INTEGER NOT NULL,
  IdStan        INTEGER,
  Data          TIMESTAMP,
  Nazwa         VARCHAR(100),
  CONSTRAINT PK_OSesPom PRIMARY KEY (Id)
);
CREATE INDEX IX_OSesPom_IdStan ON OSesPom (IdStan, Data);

/* Factors assessed in a session. OcenaKonc 0/10/20/30/40; DataPom NULL =
   not assessed; Mierzony 1 = measured. */
CREATE TABLE PCzynSes (
  Id            INTEGER NOT NULL,
  IdSesjaPom    INTEGER,
  IdCzynn       INTEGER,
  OcenaKomp     INTEGER,
  OcenaKonc     INTEGER,
  DataPom       TIMESTAMP,
  Mierzony      INTEGER,
  KosztPom      DOUBLE PRECISION,
  OcenaM        INTEGER,
  OcenaK        INTEGER,
  OcenaKc       INTEGER,
  OcenaMl       INTEGER,
  CONSTRAINT PK_PCzynSes PRIMARY KEY (Id)
);
CREATE INDEX IX_PCzynSes_IdSesjaPom ON PCzynSes (IdSesjaPom);

/* Multiples of the limit values per factor row (-1 = none). */
CREATE TABLE PCzynSesKrotn (
  Id            INTEGER NOT NULL,
  Maks_M        DOUBLE PRECISION,
  Maks_K        DOUBLE PRECISION,
  Maks_Kc       DOUBLE PRECISION,
  Maks_Ml       DOUBLE PRECISION,
  CONSTRAINT PK_PCzynSesKrotn PRIMARY KEY (Id)
);

/* Probed by the archive copy. */
CREATE TABLE PPrmJon (
  Id            INTEGER
);

/* Organisational prevention and its costs. */
CREATE TABLE OProfOrg (
  Id            INTEGER NOT NULL,
  IdSesja       INTEGER,
  IdStan        INTEGER,
  SzkOkrKoszt   DOUBLE PRECISION,
  SzkWstKoszt   DOUBLE PRECISION,
  PosProfKoszt  DOUBLE PRECISION,
  DodKoszt      DOUBLE PRECISION,
  DodUrlKoszt   DOUBLE PRECISION,
  InneSrKoszt   DOUBLE PRECISION,
  SkrCzasKoszt  DOUBLE PRECISION,
  UprawKoszt    DOUBLE PRECISION,
  NapojeKoszt   DOUBLE PRECISION,
  CONSTRAINT PK_OProfOrg PRIMARY KEY (Id)
);

/* Technical prevention costs of an OProfOrg row. */
CREATE TABLE OProfTch (
  IdProf        INTEGER,
  KosztPrzew    DOUBLE PRECISION,
  KosztRzecz    DOUBLE PRECISION
);

/* Yearly accident-insurance costs of a work station. */
CREATE TABLE OZ10 (
  IdStan        INTEGER,
  Rok           INTEGER,
  WKoszZasOgl   DOUBLE PRECISION,
  WKoszZasZak   DOUBLE PRECISION,
  WKoszOdszWyp  DOUBLE PRECISION,
  WKoszSwiadWyr DOUBLE PRECISION,
  WKoszDodWyr   DOUBLE PRECISION,
  WKoszZasWyr   DOUBLE PRECISION,
  WKoszPozSwiad DOUBLE PRECISION,
  CKoszZasOgl   DOUBLE PRECISION,
  CKoszZasZak   DOUBLE PRECISION,
  CKoszOdszWyp  DOUBLE PRECISION,
  CKoszSwiadWyr DOUBLE PRECISION,
  CKoszDodWyr   DOUBLE PRECISION,
  CKoszZasWyr   DOUBLE PRECISION,
  CKoszPozSwiad DOUBLE PRECISION
);

CREATE TABLE WZ10 (
  IDStrukt      INTEGER
);

/* Accidents at work and the injured. */
CREATE TABLE SKWWypadki (
  Id            INTEGER NOT NULL,
  Data          TIMESTAMP,
  SymbolWyp     VARCHAR(20),
  MiejsceWyp    VARCHAR(255),
  WersjaSKW     INTEGER,
  StratyZl      DOUBLE PRECISION,
  CONSTRAINT PK_SKWWypadki PRIMARY KEY (Id)
);

CREATE TABLE SKWPoszkodowani (
  IdWypadku       INTEGER,
  IdStanow        INTEGER,
  IdPracownika    INTEGER,
  NumerProt       VARCHAR(20),
  NumerKarty      INTEGER,
  Poszkodowani    INTEGER,
  Imie            VARCHAR(30),
  Nazwisko        VARCHAR(50),
  TypWyp          INTEGER,
  DniNiezdr       INTEGER,
  Uraz1           VARCHAR(255),
  Uraz2           VARCHAR(255),
  Uraz3           VARCHAR(255),
  Czynnik1        VARCHAR(255),
  Czynnik2        VARCHAR(255),
  Czynnik3        VARCHAR(255),
  Czynnik4        VARCHAR(255),
  CzynnikCzynnosc VARCHAR(255),
  StruktSkrot     VARCHAR(100),
  StanowKod       VARCHAR(50),
  StanowSkrot     VARCHAR(100)
);

/* Accidents on the way to or from work. WypRz 0 started, 1 finished. */
CREATE TABLE SKWWypadkiWDrodze (
  IdPracownika  INTEGER,
  Data          TIMESTAMP,
  WypRz         INTEGER,
  MiejsceWyp    INTEGER,
  DataNiezdOd   TIMESTAMP,
  DataNiezdDo   TIMESTAMP
);

/* Safety items (groups: TypStrukt 0) and their issue to stations/persons. */
CREATE TABLE BHPGrupy (
  Id            INTEGER NOT NULL,
  IDRodzStrukt  INTEGER,
  NrPoz         INTEGER,
  TypStrukt     INTEGER,
  Kod           VARCHAR(20),
  Nazwa         VARCHAR(255),
  CONSTRAINT PK_BHPGrupy PRIMARY KEY (Id)
);

CREATE TABLE BHPDane (
  Id            INTEGER NOT NULL,
  IdBHP         INTEGER,
  IdStan        INTEGER,
  IdPrac        INTEGER,
  IdOchOs       INTEGER,
  WersjaOchr    INTEGER,
  IdOchZb       INTEGER,
  DataWpr       TIMESTAMP,
  DataUsun      TIMESTAMP,
  CONSTRAINT PK_BHPDane PRIMARY KEY (Id)
);

CREATE TABLE BHPDane_sz (
  IdBHPDane     INTEGER,
  DataNab       TIMESTAMP,
  DataWaz       TIMESTAMP,
  JM            VARCHAR(10),
  Ilosc         DOUBLE PRECISION,
  Rozmiar       VARCHAR(20),
  Koszt         DOUBLE PRECISION,
  Okres         INTEGER
);

/* Protective equipment chosen for a station (IdSesjaPom 0) or a session. */
CREATE TABLE BDWYBOROCHR (
  IdStanow      INTEGER,
  IdSesjaPom    INTEGER,
  CzescCiala    INTEGER,
  WersjaOchr    INTEGER,
  IdOchOs       INTEGER
);

/* Per-station data of sibling modules, deleted with a purged station. */
CREATE TABLE BDSlad   (IdStanow INTEGER);
CREATE TABLE OHCAs    (IdStan INTEGER);
CREATE TABLE OHalU    (IdStan INTEGER);
CREATE TABLE OHalInfU (IdStan INTEGER);
CREATE TABLE OOswOlsn (IdStan INTEGER);
CREATE TABLE OOswNatz (IdStan INTEGER);
CREATE TABLE OCzStan  (IdStan INTEGER);

/* ------------------------------------------------------------------------
   Generators and triggers
   ------------------------------------------------------------------------ */

CREATE SEQUENCE GenIdOsoby;
CREATE SEQUENCE GenOZALACZNIK;
CREATE SEQUENCE GenDOchr;
CREATE SEQUENCE GenDNewOchr;
CREATE SEQUENCE GenLSesDokum;
CREATE SEQUENCE GenLStanObieg;
/* The largest key ever given to a structure element: a purged station's key is not given
   again (new keys start above both this and MAX(OStrukt.Id)). */
CREATE SEQUENCE GenIdStrukt;

SET TERM ^ ;

/* Bodies belong to the synchronisation of the database; the program only
   switches these two on and off around edit sessions. */
CREATE TRIGGER Trig_OStanow_Up FOR OStanow ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
END^

CREATE TRIGGER Trig_ODanOs_Up FOR ODanOs ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
END^

CREATE TRIGGER Trig_ODanOs_Ins FOR ODanOs ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.IdOsoby IS NULL OR NEW.IdOsoby = 0) THEN
    NEW.IdOsoby = GEN_ID(GenIdOsoby, 1);
END^

CREATE TRIGGER Trig_LSesDokum_Ins FOR LSesDokum ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.Id IS NULL OR NEW.Id = 0) THEN
    NEW.Id = GEN_ID(GenLSesDokum, 1);
END^

CREATE TRIGGER Trig_LStanObieg_Ins FOR LStanObieg ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.Id IS NULL OR NEW.Id = 0) THEN
    NEW.Id = GEN_ID(GenLStanObieg, 1);
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------------------
   Constant rows
   ------------------------------------------------------------------------ */

INSERT INTO ADostep (Dostep, Wersja, Blokada) VALUES (0, 'brym85', 0);

INSERT INTO AWersjaMod (Modul, Numer) VALUES ('zavevuziz', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('roviduv', 2);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('vaveriz', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('vadozad', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('virevar', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('brymprawa', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('brymanal', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('brymbadania', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('brymobieg', 1);
INSERT INTO AWersjaMod (Modul, Numer) VALUES ('brymsynch', 1);

INSERT INTO OPARAM (IdentPracow, UnikPracow, PolitykaHasel, PathObieg) VALUES (1, 1, 0, NULL);

COMMIT;

/* ------------------------------------------------------------------------
   Privileges of the program's fixed user. The database is normally created
   by OTVA, who then owns everything; these grants cover a database created
   by another user.
   ------------------------------------------------------------------------ */

GRANT ALL ON OStrukt TO USER OTVA;
GRANT ALL ON OStanow TO USER OTVA;
GRANT ALL ON ODanOs TO USER OTVA;
GRANT ALL ON OPracow TO USER OTVA;
GRANT ALL ON OStanZatr TO USER OTVA;
GRANT ALL ON OZatrudn TO USER OTVA;
GRANT ALL ON OPARAM TO USER OTVA;
GRANT ALL ON APRAWADOSTEPU TO USER OTVA;
GRANT ALL ON ADostepStrukt TO USER OTVA;
GRANT ALL ON AdminBlock TO USER OTVA;
GRANT ALL ON AWersjaMod TO USER OTVA;
GRANT ALL ON ADostep TO USER OTVA;
GRANT ALL ON ASYNSTANBAZY TO USER OTVA;
GRANT ALL ON OAktZatr TO USER OTVA;
GRANT ALL ON OOsChorZawRent TO USER OTVA;
GRANT ALL ON OZALACZNIK TO USER OTVA;
GRANT ALL ON DZawody TO USER OTVA;
GRANT ALL ON DNewZawody TO USER OTVA;
GRANT ALL ON DNewZawody2010 TO USER OTVA;
GRANT ALL ON DGrupy TO USER OTVA;
GRANT ALL ON DCzynn TO USER OTVA;
GRANT ALL ON DOchrOs TO USER OTVA;
GRANT ALL ON DOchOsGr TO USER OTVA;
GRANT ALL ON DNewOchrOs TO USER OTVA;
GRANT ALL ON DNewOchOsGr TO USER OTVA;
GRANT ALL ON DOchrZb TO USER OTVA;
GRANT ALL ON DOchZbGr TO USER OTVA;
GRANT ALL ON DNDSChem TO USER OTVA;
GRANT ALL ON TempIdPom1 TO USER OTVA;
GRANT ALL ON TempIdPom2 TO USER OTVA;
GRANT ALL ON TempIdPom3 TO USER OTVA;
GRANT ALL ON TempIdPom4 TO USER OTVA;
GRANT ALL ON TempIdPom5 TO USER OTVA;
GRANT ALL ON TempIdPom6 TO USER OTVA;
GRANT ALL ON TempIdPom7 TO USER OTVA;
GRANT ALL ON TempIdPom8 TO USER OTVA;
GRANT ALL ON TempPoz1 TO USER OTVA;
GRANT ALL ON TempPoz2 TO USER OTVA;
GRANT ALL ON TempPoz3 TO USER OTVA;
GRANT ALL ON TempPoz4 TO USER OTVA;
GRANT ALL ON TempPoz5 TO USER OTVA;
GRANT ALL ON TempPoz6 TO USER OTVA;
GRANT ALL ON TempPoz7 TO USER OTVA;
GRANT ALL ON TempPoz8 TO USER OTVA;
GRANT ALL ON LTypDok TO USER OTVA;
GRANT ALL ON LObiegDok TO USER OTVA;
GRANT ALL ON LRoleOsoby TO USER OTVA;
GRANT ALL ON LSesDokum TO USER OTVA;
GRANT ALL ON LStanObieg TO USER OTVA;
GRANT ALL ON OSesPom TO USER OTVA;
GRANT ALL ON PCzynSes TO USER OTVA;
GRANT ALL ON PCzynSesKrotn TO USER OTVA;
GRANT ALL ON PPrmJon TO USER OTVA;
GRANT ALL ON OProfOrg TO USER OTVA;
GRANT ALL ON OProfTch TO USER OTVA;
GRANT ALL ON OZ10 TO USER OTVA;
GRANT ALL ON WZ10 TO USER OTVA;
GRANT ALL ON SKWWypadki TO USER OTVA;
GRANT ALL ON SKWPoszkodowani TO USER OTVA;
GRANT ALL ON SKWWypadkiWDrodze TO USER OTVA;
GRANT ALL ON BHPGrupy TO USER OTVA;
GRANT ALL ON BHPDane TO USER OTVA;
GRANT ALL ON BHPDane_sz TO USER OTVA;
GRANT ALL ON BDWYBOROCHR TO USER OTVA;
GRANT ALL ON BDSlad TO USER OTVA;
GRANT ALL ON OHCAs TO USER OTVA;
GRANT ALL ON OHalU TO USER OTVA;
GRANT ALL ON OHalInfU TO USER OTVA;
GRANT ALL ON OOswOlsn TO USER OTVA;
GRANT ALL ON OOswNatz TO USER OTVA;
GRANT ALL ON OCzStan TO USER OTVA;
GRANT USAGE ON SEQUENCE GenIdOsoby TO USER OTVA;
GRANT USAGE ON SEQUENCE GenOZALACZNIK TO USER OTVA;
GRANT USAGE ON SEQUENCE GenDOchr TO USER OTVA;
GRANT USAGE ON SEQUENCE GenDNewOchr TO USER OTVA;
GRANT USAGE ON SEQUENCE GenLSesDokum TO USER OTVA;
GRANT USAGE ON SEQUENCE GenLStanObieg TO USER OTVA;
GRANT USAGE ON SEQUENCE GenIdStrukt TO USER OTVA;
GRANT CREATE TABLE TO USER OTVA;
GRANT ALTER ANY TABLE TO USER OTVA;
GRANT DROP ANY TABLE TO USER OTVA;
GRANT ALTER ANY SEQUENCE TO USER OTVA;

COMMIT;
