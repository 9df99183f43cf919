#!/usr/bin/env python3
"""Writes db/demo.sql, the demo enterprise loaded after db/schema.sql.

Run from anywhere: python3 db/gen_demo.py. The output is committed, so the
build never needs python; the random choices use a fixed seed, so the output
only changes when this file does.

Dates are fixed and lie in the past, so the tree shown on today's date is
populated: open assignments have no end. The yearly staffing (OZatrudn) is
counted by the script itself for the current and the previous year, the same
way the staffing recount does it.
"""

import datetime as dt
import os
import random

rnd = random.Random(20240611)
out = []


def q(text):
    if text is None:
        return "NULL"
    return "'" + str(text).replace("'", "''") + "'"


def d(day):
    return "NULL" if day is None else "'" + day.isoformat() + "'"


def ts(moment):
    return "'" + moment.strftime("%Y-%m-%d %H:%M:%S") + "'"


def insert(table, cols, vals):
    out.append("INSERT INTO %s (%s) VALUES (%s);" % (table, ", ".join(cols), ", ".join(vals)))


def section(title):
    out.append("")
    out.append("/* " + title + " */")


NO_DATE = dt.date(1899, 12, 30)   # the "no date" value of validity columns
CLOSED = dt.datetime(2025, 11, 28, 15, 30, 0)  # edit sessions: taken and released

# ---------------------------------------------------------------------------
# Occupations
# ---------------------------------------------------------------------------

GROUPS_2010 = {
    "1": "Przedstawiciele władz publicznych, wyżsi urzędnicy i kierownicy",
    "11": "Przedstawiciele władz publicznych, wyżsi urzędnicy i dyrektorzy generalni",
    "112": "Dyrektorzy generalni i zarządzający",
    "1120": "Dyrektorzy generalni i zarządzający",
    "2": "Specjaliści",
    "24": "Specjaliści do spraw ekonomicznych i zarządzania",
    "241": "Specjaliści do spraw finansowych",
    "2411": "Księgowi",
    "242": "Specjaliści do spraw administracji i zarządzania",
    "2423": "Specjaliści do spraw zarządzania zasobami ludzkimi",
    "25": "Specjaliści do spraw technologii informacyjno-komunikacyjnych",
    "252": "Specjaliści do spraw baz danych i sieci komputerowych",
    "2522": "Administratorzy systemów komputerowych",
    "3": "Technicy i inny średni personel",
    "31": "Średni personel nauk fizycznych, chemicznych i technicznych",
    "311": "Technicy nauk fizycznych, chemicznych i technicznych",
    "3111": "Technicy nauk chemicznych i fizycznych",
    "3115": "Technicy mechanicy",
    "32": "Średni personel do spraw zdrowia",
    "325": "Pozostały średni personel do spraw zdrowia",
    "3257": "Inspektorzy do spraw ochrony środowiska i bezpieczeństwa pracy",
    "4": "Pracownicy biurowi",
    "41": "Sekretarki, operatorzy urządzeń biurowych i pokrewni",
    "412": "Sekretarki",
    "4120": "Sekretarki",
    "43": "Pracownicy do spraw finansowo-statystycznych i ewidencji materiałowej",
    "431": "Pracownicy do spraw finansowo-statystycznych",
    "4311": "Pracownicy do spraw rachunkowości i księgowości",
    "432": "Pracownicy do spraw ewidencji materiałowej i transportu",
    "4321": "Magazynierzy i pokrewni",
    "7": "Robotnicy przemysłowi i rzemieślnicy",
    "71": "Robotnicy budowlani i pokrewni",
    "713": "Malarze, pracownicy zajmujący się czyszczeniem konstrukcji budowlanych",
    "7132": "Lakiernicy",
    "72": "Robotnicy obróbki metali, mechanicy maszyn i urządzeń i pokrewni",
    "721": "Formierze odlewniczy, spawacze, blacharze i monterzy konstrukcji metalowych",
    "7212": "Spawacze i pokrewni",
    "7214": "Monterzy konstrukcji metalowych",
    "722": "Kowale, ślusarze i pokrewni",
    "7223": "Ustawiacze i operatorzy obrabiarek do metali i pokrewni",
    "7224": "Szlifierze narzędzi i polerowacze metali",
    "723": "Mechanicy pojazdów samochodowych, maszyn i urządzeń",
    "7233": "Mechanicy maszyn i urządzeń rolniczych i przemysłowych",
    "74": "Elektrycy i elektronicy",
    "741": "Elektrycy budowlani, elektromechanicy i elektromonterzy",
    "7412": "Elektromechanicy i elektromonterzy",
    "8": "Operatorzy i monterzy maszyn i urządzeń",
    "82": "Monterzy",
    "821": "Monterzy",
    "8219": "Monterzy gdzie indziej niesklasyfikowani",
    "83": "Kierowcy i operatorzy pojazdów",
    "833": "Kierowcy samochodów ciężarowych i autobusów",
    "8332": "Kierowcy samochodów ciężarowych",
    "834": "Operatorzy ruchomych maszyn i urządzeń",
    "8343": "Operatorzy dźwigów, suwnic i pokrewni",
    "8344": "Operatorzy wózków jezdniowych",
    "9": "Pracownicy przy pracach prostych",
    "93": "Robotnicy pomocniczy w górnictwie, przemyśle, budownictwie i transporcie",
    "932": "Robotnicy pomocniczy w przemyśle przetwórczym",
    "9321": "Pakowacze ręczni",
}

OCC_2010 = {
    "112007": "Prezes przedsiębiorstwa",
    "241103": "Główny księgowy",
    "242307": "Specjalista do spraw kadr",
    "242308": "Specjalista do spraw wynagrodzeń",
    "252203": "Administrator systemów komputerowych",
    "311103": "Technik analityki chemicznej",
    "311504": "Technik mechanik",
    "325707": "Specjalista bezpieczeństwa i higieny pracy",
    "412001": "Sekretarka",
    "431103": "Księgowy",
    "431104": "Kasjer",
    "432102": "Magazynier",
    "713201": "Lakiernik",
    "713203": "Lakiernik proszkowy",
    "721204": "Spawacz metodą MAG",
    "721206": "Spawacz metodą TIG",
    "721402": "Monter konstrukcji stalowych",
    "722303": "Wiertacz",
    "722305": "Frezer",
    "722307": "Operator obrabiarek sterowanych numerycznie",
    "722314": "Tokarz w metalu",
    "722402": "Szlifierz metali",
    "723310": "Mechanik maszyn i urządzeń przemysłowych",
    "741203": "Elektromonter (elektryk) zakładów przemysłowych",
    "821990": "Pozostali monterzy gdzie indziej niesklasyfikowani",
    "833201": "Kierowca samochodu ciężarowego",
    "834304": "Operator suwnicy",
    "834403": "Operator wózka jezdniowego z napędem silnikowym",
    "932101": "Pakowacz",
}

# The classification in force until 2010-06: fewer and older entries.
OCC_OLD6 = {
    "112003": "Dyrektor przedsiębiorstwa",
    "241101": "Główny księgowy",
    "343102": "Sekretarka",
    "413101": "Magazynier",
    "714102": "Lakiernik",
    "721201": "Spawacz ręczny gazowy",
    "721202": "Spawacz ręczny łukiem elektrycznym",
    "722301": "Frezer",
    "722305": "Tokarz",
    "723303": "Mechanik maszyn i urządzeń przemysłowych",
    "724102": "Elektromonter (elektryk) zakładów przemysłowych",
    "833202": "Operator wózka jezdniowego",
}
GROUPS_OLD6 = {
    "1": "Przedstawiciele władz publicznych, wyżsi urzędnicy i kierownicy",
    "11": "Przedstawiciele władz publicznych i dyrektorzy generalni",
    "112": "Dyrektorzy generalni i zarządzający",
    "1120": "Dyrektorzy generalni i zarządzający",
    "2": "Specjaliści",
    "24": "Pozostali specjaliści",
    "241": "Specjaliści do spraw ekonomicznych i zarządzania",
    "2411": "Księgowi",
    "3": "Technicy i inny średni personel",
    "34": "Pracownicy pozostałych specjalności",
    "343": "Pracownicy do spraw administracyjnych",
    "3431": "Sekretarki",
    "4": "Pracownicy biurowi",
    "41": "Pracownicy obsługi biurowej",
    "413": "Pracownicy do spraw ewidencji materiałowej i transportu",
    "4131": "Magazynierzy",
    "7": "Robotnicy przemysłowi i rzemieślnicy",
    "71": "Górnicy i robotnicy budowlani",
    "714": "Malarze i pokrewni",
    "7141": "Malarze i lakiernicy",
    "72": "Robotnicy obróbki metali i mechanicy maszyn i urządzeń",
    "721": "Formierze odlewniczy, spawacze i pokrewni",
    "7212": "Spawacze i pokrewni",
    "722": "Kowale, ślusarze i pokrewni",
    "7223": "Ustawiacze i operatorzy obrabiarek do metali",
    "723": "Mechanicy maszyn i urządzeń",
    "7233": "Mechanicy maszyn i urządzeń rolniczych i przemysłowych",
    "724": "Elektrycy i elektronicy",
    "7241": "Elektromechanicy i elektromonterzy",
    "8": "Operatorzy i monterzy maszyn i urządzeń",
    "83": "Kierowcy i operatorzy pojazdów",
    "833": "Operatorzy maszyn rolniczych i ruchomego sprzętu",
    "8332": "Operatorzy maszyn i urządzeń dźwigowo-transportowych",
}

OCC_7 = {
    "1120030": "Dyrektor przedsiębiorstwa",
    "2411010": "Główny księgowy",
    "4131010": "Magazynier",
    "7141020": "Lakiernik",
    "7212010": "Spawacz ręczny gazowy",
    "7212020": "Spawacz ręczny łukiem elektrycznym",
    "7223010": "Frezer",
    "7223050": "Tokarz",
    "7233030": "Mechanik maszyn i urządzeń przemysłowych",
    "7241020": "Elektromonter (elektryk) zakładów przemysłowych",
}


def occupation_key(code):
    value = int(code)
    return value + 1000000 if code.startswith("0") else value


def six_digit_table(table, groups, occupations):
    rows = []
    for code, name in groups.items():
        parent = code[:-1] if len(code) > 1 else None
        rows.append((int(code), int(parent) if parent else 0, len(code) - 1, code, name))
    for code, name in occupations.items():
        key = occupation_key(code)
        assert code[:4] in groups, code
        rows.append((key, key // 100, 4, code, name))
    for row in sorted(rows, key=lambda r: r[3]):
        insert(table, ["Id", "IdRodzStrukt", "NrPoz", "Kod", "Nazwa"],
               [str(row[0]), str(row[1]), str(row[2]), q(row[3]), q(row[4])])


section("Occupations: 7-digit, 6-digit until 2010-06, 6-digit from 2010-07")
for code, name in OCC_7.items():
    key = int(code)
    insert("DZawody", ["Id", "IdGrupa1", "IdGrupa2", "IdGrupa3", "IdGrupa4", "Kod", "Nazwa"],
           [str(key), str(key // 1000000), str(key // 100000), str(key // 10000), str(key // 100),
            q(code), q(name)])
six_digit_table("DNewZawody", GROUPS_OLD6, OCC_OLD6)
six_digit_table("DNewZawody2010", GROUPS_2010, OCC_2010)

# ---------------------------------------------------------------------------
# Hazard groups and factors, protective measures
# ---------------------------------------------------------------------------

GROUPS = [
    (1, "Czynniki chemiczne"), (2, "Hałas"), (3, "Drgania mechaniczne"), (4, "Pyły"),
    (5, "Czynniki mechaniczne"), (6, "Mikroklimat"), (7, "Oświetlenie"),
    (8, "Obciążenie fizyczne i psychofizyczne"), (9, "Czynniki elektryczne"),
]
FACTORS = [
    (1, 1, "CH01", "Rozpuszczalniki organiczne (ksylen, toluen)"),
    (2, 1, "CH02", "Dymy spawalnicze"),
    (3, 1, "CH03", "Farby proszkowe i lakiery"),
    (4, 1, "CH04", "Odczynniki laboratoryjne"),
    (5, 2, "HA01", "Hałas ustalony"),
    (6, 2, "HA02", "Hałas impulsowy"),
    (7, 3, "DR01", "Drgania przenoszone przez kończyny górne"),
    (8, 3, "DR02", "Drgania o ogólnym działaniu na organizm"),
    (9, 4, "PY01", "Pył metali i tlenków metali"),
    (10, 4, "PY02", "Pył ścierny"),
    (11, 5, "ME01", "Ruchome części maszyn"),
    (12, 5, "ME02", "Ostre krawędzie i wióry"),
    (13, 5, "ME03", "Spadające przedmioty, przenoszone ładunki"),
    (14, 5, "ME04", "Potknięcie, poślizgnięcie, upadek"),
    (15, 5, "ME05", "Poruszające się środki transportu"),
    (16, 6, "MK01", "Mikroklimat gorący"),
    (17, 6, "MK02", "Praca na zewnątrz w niskiej temperaturze"),
    (18, 7, "OS01", "Niedostateczne oświetlenie"),
    (19, 7, "OS02", "Promieniowanie optyczne łuku spawalniczego"),
    (20, 8, "OB01", "Ręczne prace transportowe"),
    (21, 8, "OB02", "Wymuszona pozycja ciała"),
    (22, 8, "OB03", "Praca przy monitorze ekranowym"),
    (23, 8, "OB04", "Stres i obciążenie psychiczne"),
    (24, 9, "EL01", "Porażenie prądem elektrycznym"),
]

section("Hazard groups and factors")
for gid, name in GROUPS:
    insert("DGrupy", ["Id", "NazwaGrupy"], [str(gid), q(name)])
for fid, gid, code, name in FACTORS:
    insert("DCzynn", ["Id", "IdGrupy", "Kod", "Nazwa"], [str(fid), str(gid), q(code), q(name)])

# Old catalogue and collective measures share the generator GenDOchr.
PPE_OLD = [
    (1, "OO-001", "Okulary ochronne z osłonami bocznymi", "Ochrona oczu przed odpryskami i wiórami",
     "Brak", NO_DATE, [5]),
    (2, "OO-002", "Nauszniki przeciwhałasowe", "Ochrona słuchu przy hałasie powyżej 85 dB",
     "Praca w strefach wymagających słyszenia sygnałów ostrzegawczych", NO_DATE, [2]),
    (3, "OO-003", "Wkładki przeciwhałasowe jednorazowe", "Ochrona słuchu przy krótkiej ekspozycji",
     "Stany zapalne przewodu słuchowego", dt.date(2024, 12, 31), [2]),
    (4, "OO-004", "Półmaska filtrująca FFP2", "Ochrona układu oddechowego przed pyłami i dymami",
     "Atmosfera o niedoborze tlenu", NO_DATE, [1, 4]),
    (5, "OO-005", "Rękawice spawalnicze skórzane", "Ochrona dłoni przed odpryskami i ciepłem",
     "Praca przy ruchomych częściach maszyn", NO_DATE, [1, 5]),
    (6, "OO-006", "Przyłbica spawalnicza samościemniająca", "Ochrona oczu i twarzy przy spawaniu",
     "Brak", dt.date(2030, 6, 30), [7, 1]),
    (7, "OO-007", "Obuwie ochronne z podnoskiem", "Ochrona stóp przed upadkiem przedmiotów",
     "Brak", NO_DATE, [5]),
    (8, "OO-008", "Rękawice antywibracyjne", "Ograniczenie drgań przenoszonych na dłonie",
     "Praca wymagająca precyzyjnego chwytu", NO_DATE, [3]),
    (9, "OO-009", "Hełm ochronny przemysłowy", "Ochrona głowy przed spadającymi przedmiotami",
     "Brak", NO_DATE, [5]),
]
COLLECTIVE = [
    (10, "Wentylacja miejscowa wyciągowa", [1, 4]),
    (11, "Ekrany i obudowy dźwiękochłonne", [2]),
    (12, "Osłony ruchomych części maszyn", [5]),
    (13, "Kabina lakiernicza z wyciągiem", [1]),
    (14, "Oświetlenie miejscowe stanowiska", [7]),
    (15, "Wyznaczone i oznakowane drogi transportowe", [5]),
    (16, "Klimatyzacja pomieszczeń", [6]),
]
PPE_NEW = [
    (1, "C/0125/2019", "Okulary ochronne typ OK-12", "Odporność na uderzenia o niskiej energii (F)",
     "CE, oznakowanie klasy optycznej 1", "PN-EN 166", 1, [5]),
    (2, "C/0341/2020", "Nauszniki przeciwhałasowe typ NP-27", "SNR 27 dB", "CE",
     "PN-EN 352-1", 1, [2]),
    (3, "C/0077/2018", "Półmaska filtrująca typ PF-2", "Klasa FFP2, zawór wydechowy", "CE 1437",
     "PN-EN 149", 1, [1, 4]),
    (4, "C/0412/2021", "Rękawice spawalnicze typ RS-5", "Typ A, odporność na ciepło kontaktowe",
     "CE", "PN-EN 12477", 1, [1, 5]),
    (5, "C/0290/2017", "Przyłbica spawalnicza typ PS-9", "Filtr samościemniający 9-13", "CE",
     "PN-EN 175", 0, [7]),
    (6, "C/0533/2022", "Półbuty ochronne typ S3", "Podnosek 200 J, podeszwa antypoślizgowa",
     "CE S3 SRC", "PN-EN ISO 20345", 1, [5]),
    (7, "C/0198/2019", "Rękawice antywibracyjne typ RA-1", "Redukcja drgań w paśmie 31,5-1250 Hz",
     "CE", "PN-EN ISO 10819", 1, [3]),
    (8, "C/0610/2023", "Kurtka ocieplana ostrzegawcza", "Klasa 2 widzialności, izolacja termiczna",
     "CE", "PN-EN ISO 20471", 1, [6]),
]

section("Protective equipment, old catalogue, and collective measures")
for pid, nr, name, purpose, contra, valid, groups in PPE_OLD:
    insert("DOchrOs", ["Id", "NrOtva", "Nazwa", "Przeznacz", "Przeciwsk", "DataWaz"],
           [str(pid), q(nr), q(name), q(purpose), q(contra), d(valid)])
    for g in groups:
        insert("DOchOsGr", ["IdWzor", "IdGrup"], [str(pid), str(g)])
for cid, name, groups in COLLECTIVE:
    insert("DOchrZb", ["Id", "NazwaOchrZb"], [str(cid), q(name)])
    for g in groups:
        insert("DOchZbGr", ["IdGrupy", "IdOchrZb"], [str(g), str(cid)])

section("Protective equipment, certified catalogue")
for pid, nr, name, params, mark, norm, status, groups in PPE_NEW:
    insert("DNewOchrOs", ["Id", "NrCertyf", "NazwaTyp", "ParamOchr", "Znak", "WymNorm", "Status"],
           [str(pid), q(nr), q(name), q(params), q(mark), q(norm), str(status)])
    for g in groups:
        insert("DNewOchOsGr", ["IdOchr", "IdGrup"], [str(pid), str(g)])

# ---------------------------------------------------------------------------
# Structure
# ---------------------------------------------------------------------------

FOUNDED = dt.date(2000, 1, 1)
ENTERPRISE = dict(
    SkrotNazwa="ZM Przykład S.A.",
    Nazwa="Zakłady Metalowe „Przykład” Spółka Akcyjna",
    Gmina="Środa Wielkopolska", Miejscow="Środa Wielkopolska", Adres="ul. Przemysłowa 12",
    KodPocz="63-000", Telefon="612850100", Fax="612850101", NIP="786-100-25-37",
    NrPIS="30012345", NrRegon="630125487", KodEKD="2811", BranzaKGN="028",
    Email="sekretariat@zm-przyklad.pl", KodPKD="2562Z",
)

# Elements: (key, parent key, code, short name, full name, valid from, deleted on)
ELEMENTS = [
    ("prod", None, "01", "Pion Produkcji", "Pion Produkcji", FOUNDED, None),
    ("tech", None, "02", "Pion Techniczny", "Pion Techniczny i Logistyki", FOUNDED, None),
    ("adm", None, "03", "Pion Administracji", "Pion Administracyjno-Finansowy", FOUNDED, None),
    ("obr", "prod", "01.01", "Wydział Obróbki", "Wydział Obróbki Mechanicznej", FOUNDED, None),
    ("spaw", "prod", "01.02", "Spawalnia", "Wydział Spawalnictwa", FOUNDED, None),
    ("mont", "prod", "01.03", "Montażownia", "Wydział Montażu", FOUNDED, None),
    ("lak", "prod", "01.04", "Lakiernia", "Wydział Lakierni Proszkowej", dt.date(2006, 4, 1), None),
    ("ur", "tech", "02.01", "Utrzymanie Ruchu", "Dział Utrzymania Ruchu", FOUNDED, None),
    ("mag", "tech", "02.02", "Magazyn", "Magazyn i Transport Wewnętrzny", FOUNDED, None),
    ("lab", "tech", "02.03", "Laboratorium", "Laboratorium Kontroli Jakości", FOUNDED, None),
    ("kot", "tech", "02.04", "Kotłownia", "Kotłownia zakładowa", FOUNDED, dt.date(2024, 3, 31)),
    ("kadr", "adm", "03.01", "Kadry i Płace", "Dział Kadr i Płac", FOUNDED, None),
    ("ksieg", "adm", "03.02", "Księgowość", "Dział Księgowości", FOUNDED, None),
    ("zarz", "adm", "03.03", "Sekretariat", "Sekretariat Zarządu", FOUNDED, None),
    ("tok", "obr", "01.01.01", "Brygada tokarzy", "Brygada tokarzy", FOUNDED, None),
    ("frez", "obr", "01.01.02", "Brygada frezerów", "Brygada frezerów", FOUNDED, None),
]

# Work stations: (key, parent, code suffix, short name, occupation 2010, weight, share of women,
# factors assessed, created, deleted, continued by, night shift)
STATIONS = [
    ("tcnc", "tok", "01", "Tokarz CNC", "722307", 12, 0.05, [5, 9, 11, 12], None, None, None, True),
    ("tkonw", "tok", "02", "Tokarz konwencjonalny", "722314", 8, 0.05, [5, 11, 12, 21], None, None, None, False),
    ("szlif", "tok", "03", "Szlifierz", "722402", 6, 0.1, [5, 7, 10, 12], None, None, None, False),
    ("fcnc", "frez", "01", "Frezer CNC", "722305", 9, 0.05, [5, 9, 11], None, None, None, True),
    ("cobr", "frez", "02", "Operator centrum obróbczego", "722307", 6, 0.15, [5, 11, 22],
     dt.date(2018, 4, 1), None, None, True),
    ("wiert", "obr", "03", "Wiertacz", "722303", 5, 0.1, [5, 11, 12], None, None, None, False),
    ("mistrz", "obr", "04", "Mistrz zmiany obróbki", "311504", 3, 0.0, [5, 23], None, None, None, False),
    ("mag1", "spaw", "01", "Spawacz MAG", "721204", 12, 0.0, [2, 5, 16, 19], None, None, None, True),
    ("tig", "spaw", "02", "Spawacz TIG", "721206", 7, 0.05, [2, 6, 19, 21], None, None, None, False),
    ("szlsp", "spaw", "03", "Szlifierz spoin", "722402", 6, 0.0, [5, 7, 9, 10], None, None, None, False),
    ("konstr", "spaw", "04", "Monter konstrukcji stalowych", "721402", 8, 0.0, [5, 13, 14], None, None, None, False),
    ("montp", "mont", "01", "Monter podzespołów", "821990", 12, 0.45, [11, 20, 21], None, None, None, True),
    ("montk", "mont", "02", "Monter końcowy", "821990", 10, 0.3, [13, 20, 21], None, None, None, False),
    ("kontr", "mont", "03", "Kontroler montażu", "311504", 4, 0.6, [18, 21], None, None, None, False),
    ("suwn", "mont", "04", "Operator suwnicy", "834304", 4, 0.2, [13, 15, 23], None, None, None, False),
    ("pak", "mont", "05", "Pakowacz", "932101", 8, 0.6, [13, 20], None, None, None, False),
    ("nit", "mont", "06", "Nitowacz", "821990", 3, 0.0, [5, 6, 7], None, dt.date(2025, 6, 30), "montk", False),
    ("lakp", "lak", "01", "Lakiernik proszkowy", "713203", 7, 0.2, [1, 3, 16], dt.date(2006, 4, 1), None, None, False),
    ("laknat", "lak", "02", "Lakiernik natryskowy", "713201", 5, 0.1, [1, 3, 21],
     dt.date(2006, 4, 1), None, None, False),
    ("srut", "lak", "03", "Śrutowanie i przygotowanie powierzchni", "713201", 4, 0.0, [5, 9, 10],
     dt.date(2006, 4, 1), None, None, False),
    ("mieszf", "lak", "04", "Mieszalnia farb", "713201", 2, 0.5, [1, 3], dt.date(2006, 4, 1),
     dt.date(2023, 9, 30), "laknat", False),
    ("elek", "ur", "01", "Elektryk", "741203", 5, 0.0, [24, 14, 21], None, None, None, True),
    ("mech", "ur", "02", "Mechanik maszyn", "723310", 6, 0.0, [11, 12, 21], None, None, None, True),
    ("autom", "ur", "03", "Automatyk", "741203", 3, 0.1, [24, 22], dt.date(2015, 1, 1), None, None, False),
    ("konserw", "ur", "04", "Konserwator budynków", "723310", 2, 0.0, [14, 17], None, None, None, False),
    ("magaz", "mag", "01", "Magazynier", "432102", 7, 0.35, [13, 20], None, None, None, False),
    ("wozek", "mag", "02", "Operator wózka widłowego", "834403", 6, 0.1, [8, 15, 17], None, None, None, True),
    ("kier", "mag", "03", "Kierowca samochodu ciężarowego", "833201", 4, 0.0, [8, 15, 23], None, None, None, False),
    ("kiermag", "mag", "04", "Kierownik magazynu", "432102", 1, 0.5, [22, 23], None, None, None, False),
    ("labch", "lab", "01", "Laborant chemiczny", "311103", 3, 0.8, [4, 22], None, None, None, False),
    ("kjak", "lab", "02", "Kontroler jakości", "311504", 4, 0.6, [18, 21], None, None, None, False),
    ("metr", "lab", "03", "Metrolog", "311504", 2, 0.5, [18, 22], None, None, None, False),
    ("palacz", "kot", "01", "Palacz kotłów", "723310", 3, 0.0, [9, 16, 20], None, dt.date(2024, 3, 31), None, False),
    ("konskot", "kot", "02", "Konserwator kotłowni", "723310", 2, 0.0, [16, 24], None, dt.date(2024, 3, 31), None, False),
    ("kadry", "kadr", "01", "Specjalista do spraw kadr", "242307", 2, 0.9, [22], None, None, None, False),
    ("place", "kadr", "02", "Specjalista do spraw płac", "242308", 2, 0.9, [22], None, None, None, False),
    ("bhp", "kadr", "03", "Specjalista BHP", "325707", 1, 0.3, [22, 14], None, None, None, False),
    ("glks", "ksieg", "01", "Główny księgowy", "241103", 1, 1.0, [22, 23], None, None, None, False),
    ("ksiegowa", "ksieg", "02", "Księgowa", "431103", 3, 0.9, [22], None, None, None, False),
    ("kasa", "ksieg", "03", "Kasjer", "431104", 1, 0.8, [22, 23], None, None, None, False),
    ("sekr", "zarz", "01", "Sekretarka", "412001", 2, 1.0, [22], None, None, None, False),
    ("prezes", "zarz", "02", "Prezes Zarządu", "112007", 1, 0.0, [23], None, None, None, False),
    ("it", "zarz", "03", "Informatyk", "252203", 2, 0.2, [22], dt.date(2010, 1, 1), None, None, False),
    ("kierpr", "prod", "05", "Kierownik produkcji", "311504", 1, 0.0, [23], None, None, None, False),
]

assert len({e[0] for e in ELEMENTS} | {st[0] for st in STATIONS}) == len(ELEMENTS) + len(STATIONS)

section("Structure: the enterprise, its divisions, departments and brigades")
ids = {"ent": 1}
level = {"ent": 0}
codes = {"ent": "ZM"}
created = {"ent": FOUNDED}
next_id = 2
ostrukt_cols = ["Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "SkrotNazwa", "Kod", "Nazwa", "Gmina",
                "Miejscow", "Adres", "KodPocz", "Telefon", "Fax", "NIP", "NrPIS", "NrRegon", "KodEKD",
                "BranzaKGN", "Usuniety", "DataUtw", "DataUsun", "Email", "PlikLogo", "Stat", "KodPKD"]


def ostrukt(key, parent, typ, short, code, name, since, deleted, extra=None):
    extra = extra or {}
    vals = [str(ids[key]), str(ids[parent]) if parent else "0", str(level[key]), str(typ), q(short),
            q(code), q(name)]
    for col in ostrukt_cols[7:18]:
        vals.append(q(extra.get(col)))
    vals += ["1" if deleted else "0", d(since), d(deleted), q(extra.get("Email")), "NULL", "0",
             q(extra.get("KodPKD"))]
    insert("OStrukt", ostrukt_cols, vals)


ostrukt("ent", None, 0, ENTERPRISE["SkrotNazwa"], "ZM", ENTERPRISE["Nazwa"], FOUNDED, None, ENTERPRISE)
for key, parent, code, short, name, since, deleted in ELEMENTS:
    ids[key] = next_id
    next_id += 1
    parent = parent or "ent"
    level[key] = level[parent] + 1
    codes[key] = code
    created[key] = since
    ostrukt(key, parent, 0, short, code, name, since, deleted)

section("Work stations")
station_ids = {}
station_info = {}
for (key, parent, suffix, short, occ, weight, women, factors, since, deleted, cont,
     night) in STATIONS:
    ids[key] = next_id
    next_id += 1
    level[key] = level[parent] + 1
    code = codes[parent] + "." + suffix
    since = since or created[parent]
    if deleted is None and ELEMENTS[[e[0] for e in ELEMENTS].index(parent)][6]:
        deleted = ELEMENTS[[e[0] for e in ELEMENTS].index(parent)][6]
    station_ids[key] = ids[key]
    station_info[key] = dict(occ=occ, weight=weight, women=women, factors=factors, since=since,
                             deleted=deleted, cont=cont, night=night, name=short, code=code)
    ostrukt(key, parent, 1, short, code, short, since, deleted)

for key, info in station_info.items():
    place = "Hala %s, stanowisko %s" % (info["code"].split(".")[0], info["code"][-2:])
    cont = station_ids.get(info["cont"], 0) if info["cont"] else 0
    opis = "Stanowisko: %s.\nZakres czynności zgodny z instrukcją stanowiskową nr %s." % (
        info["name"], info["code"])
    insert("OStanow", ["Id", "Lokalizacja", "NumerRej", "MaKontyn", "IDKontynStan", "Opis", "Blokada",
                       "CompName", "CzasRozp", "CzasZak", "ZmStrZatr"],
           [str(station_ids[key]), q(place), q("ST/" + info["code"]), q("T" if cont else "N"),
            str(cont), q(opis), "0", "NULL", ts(CLOSED), ts(CLOSED), "0"])

# ---------------------------------------------------------------------------
# Persons and their employment
# ---------------------------------------------------------------------------

MEN = ["Adam", "Andrzej", "Bartłomiej", "Błażej", "Dariusz", "Grzegorz", "Jacek", "Jakub",
       "Jarosław", "Józef", "Kamil", "Krzysztof", "Łukasz", "Maciej", "Marek", "Mariusz", "Michał",
       "Mikołaj", "Paweł", "Piotr", "Przemysław", "Radosław", "Rafał", "Sławomir", "Stanisław",
       "Szymon", "Tadeusz", "Tomasz", "Wojciech", "Zbigniew", "Zdzisław", "Władysław", "Jędrzej"]
WOMEN = ["Agnieszka", "Aleksandra", "Alicja", "Anna", "Barbara", "Beata", "Dorota", "Elżbieta",
         "Ewa", "Grażyna", "Halina", "Iwona", "Jadwiga", "Joanna", "Katarzyna", "Małgorzata",
         "Magdalena", "Marta", "Monika", "Natalia", "Renata", "Sylwia", "Urszula", "Wiesława",
         "Zofia", "Żaneta", "Łucja", "Jolanta", "Bożena", "Krystyna"]
SURNAMES = ["Nowak", "Kowalski", "Wiśniewski", "Wójcik", "Kowalczyk", "Kamiński", "Lewandowski",
            "Zieliński", "Szymański", "Woźniak", "Dąbrowski", "Kozłowski", "Jankowski", "Mazur",
            "Wojciechowski", "Kwiatkowski", "Krawczyk", "Kaczmarek", "Piotrowski", "Grabowski",
            "Zając", "Pawłowski", "Michalski", "Król", "Wieczorek", "Jabłoński", "Wróbel",
            "Nowakowski", "Majewski", "Olszewski", "Stępień", "Malinowski", "Jaworski", "Adamczyk",
            "Dudek", "Nowicki", "Pawlak", "Górski", "Witkowski", "Walczak", "Sikora", "Baran",
            "Rutkowski", "Michalak", "Szewczyk", "Ostrowski", "Tomaszewski", "Pietrzak", "Zalewski",
            "Wróblewski", "Jasiński", "Marciniak", "Bąk", "Zawadzki", "Sadowski", "Jakubowski",
            "Duda", "Włodarczyk", "Chmielewski", "Borkowski", "Sokołowski", "Szczepański",
            "Sawicki", "Lis", "Kucharski", "Mazurek", "Kubiak", "Kalinowski", "Wysocki", "Kołodziej",
            "Żak", "Łuczak", "Żurawski", "Ślusarczyk", "Śliwiński", "Łukasik", "Gołębiowski",
            "Sołtysiak", "Grzelak", "Świątek"]
TOWNS = [("Środa Wielkopolska", "63-000"), ("Września", "62-300"), ("Kórnik", "62-035"),
         ("Swarzędz", "62-020"), ("Poznań", "61-001"), ("Zaniemyśl", "63-020"),
         ("Nekla", "62-330"), ("Kostrzyn", "62-025"), ("Dominowo", "63-014"),
         ("Krzykosy", "63-024"), ("Jarocin", "63-200"), ("Śrem", "63-100")]
BIRTH_TOWNS = ["Poznań", "Środa Wielkopolska", "Września", "Gniezno", "Kalisz", "Konin", "Łódź",
               "Jarocin", "Śrem", "Leszno", "Piła", "Wrocław", "Bydgoszcz", "Kraków"]
STREETS = ["Poznańska", "Słoneczna", "Polna", "Kościuszki", "Mickiewicza", "Długa", "Ogrodowa",
           "Źródlana", "Żeromskiego", "Łąkowa", "Kwiatowa", "Szkolna", "Różana", "Kolejowa",
           "Wiśniowa", "Sienkiewicza", "Dworcowa", "Średzka"]


def female_form(surname):
    for ending in ("ski", "cki", "dzki"):
        if surname.endswith(ending):
            return surname[:-1] + "a"
    return surname


used_pesel = set()


def pesel(born, male):
    month = born.month + (20 if born.year >= 2000 else 0)
    while True:
        serial = rnd.randrange(0, 1000)
        sex = rnd.choice([1, 3, 5, 7, 9] if male else [0, 2, 4, 6, 8])
        digits = "%02d%02d%02d%03d%d" % (born.year % 100, month, born.day, serial, sex)
        weights = [1, 3, 7, 9, 1, 3, 7, 9, 1, 3]
        check = (10 - sum(int(c) * w for c, w in zip(digits, weights)) % 10) % 10
        number = digits + str(check)
        if number not in used_pesel:
            used_pesel.add(number)
            return number


def rand_date(first, last):
    return first + dt.timedelta(days=rnd.randrange(0, (last - first).days + 1))


def month_start(day):
    return day.replace(day=1)


def years_after(day, years):
    return dt.date(day.year + years, day.month, min(day.day, 28))


LAST_EVENT = dt.date(2025, 10, 31)
active_keys = [k for k, i in station_info.items() if i["deleted"] is None]


def pick_station(women_share_for=None, after=None):
    keys = [k for k in active_keys if after is None or station_info[k]["since"] <= after]
    weights = []
    for k in keys:
        w = station_info[k]["weight"]
        if women_share_for is not None:
            share = station_info[k]["women"]
            w *= (share if women_share_for else 1 - share) + 0.02
        weights.append(w)
    return rnd.choices(keys, weights)[0]


persons = []   # dicts: id, plec, born, ...; periods [(start, end)]; assignments [(station, start, end)]


def new_person(plec, born):
    male = plec in (1, 4)
    pid = len(persons) + 1
    person = dict(id=pid, plec=plec, born=born, male=male, periods=[], jobs=[])
    persons.append(person)
    return person


def adult_birth():
    return rand_date(dt.date(1962, 1, 1), dt.date(2001, 12, 31))


def first_hire(born, station):
    earliest = max(station_info[station]["since"], years_after(born, 19), dt.date(2000, 1, 1))
    return month_start(rand_date(earliest, dt.date(2025, 6, 30)))


# Persons of the deleted stations: their assignments end on the day of deletion; most move to
# the continuing (or another) station the next day, some leave the enterprise.
for key, info in station_info.items():
    if info["deleted"] is None:
        continue
    for n in range(info["weight"] + 2):
        male = rnd.random() >= info["women"]
        person = new_person(1 if male else 2, adult_birth())
        start = month_start(rand_date(max(info["since"], years_after(person["born"], 19)),
                                      info["deleted"] - dt.timedelta(days=400)))
        person["jobs"].append((key, start, info["deleted"]))
        if n % 4 == 3:
            person["periods"].append((start, info["deleted"]))
        else:
            target = info["cont"] or pick_station(not male)
            person["jobs"].append((target, info["deleted"] + dt.timedelta(days=1), None))
            person["periods"].append((start, None))

# Dismissed persons: one closed period and one closed assignment.
for n in range(28):
    male = rnd.random() < 0.6
    born = adult_birth()
    station = pick_station(not male)
    start = first_hire(born, station)
    if start > dt.date(2024, 6, 30):
        start = max(station_info[station]["since"], dt.date(2016, 3, 1))
    end = rand_date(start + dt.timedelta(days=200), LAST_EVENT)
    person = new_person(1 if male else 2, born)
    person["jobs"].append((station, start, end))
    person["periods"].append((start, end))

# Persons employed twice: a closed period and a current one, each with its assignment.
for n in range(6):
    male = n % 2 == 0
    born = adult_birth()
    first = pick_station(not male, dt.date(2008, 1, 1))
    start1 = month_start(rand_date(dt.date(2008, 1, 1), dt.date(2014, 12, 31)))
    end1 = start1 + dt.timedelta(days=rnd.randrange(400, 1500))
    start2 = month_start(end1 + dt.timedelta(days=rnd.randrange(200, 900)))
    second = pick_station(not male, start2)
    person = new_person(1 if male else 2, born)
    person["jobs"] += [(first, start1, end1), (second, start2, None)]
    person["periods"] += [(start1, end1), (start2, None)]

# Juveniles learning a trade in production, and one pregnant woman.
for plec, born, station in [(4, dt.date(2009, 5, 14), "tcnc"), (4, dt.date(2009, 11, 2), "mag1"),
                            (5, dt.date(2010, 2, 20), "montp"), (5, dt.date(2009, 8, 9), "pak")]:
    person = new_person(plec, born)
    start = dt.date(2025, 9, 1)
    person["jobs"].append((station, start, None))
    person["periods"].append((start, None))
pregnant = new_person(3, dt.date(1994, 7, 3))
pregnant["jobs"].append(("kjak", dt.date(2019, 2, 1), None))
pregnant["periods"].append((dt.date(2019, 2, 1), None))

# Everyone else works now; some changed station on the way.
def unstaffed():
    staffed = {j[0] for p in persons for j in p["jobs"] if j[2] is None}
    return [k for k in active_keys if k not in staffed]


while len(persons) < 300:
    empty = unstaffed()
    if empty:
        station = empty[0]
        male = rnd.random() >= station_info[station]["women"]
    else:
        male = rnd.random() < 0.62
        station = pick_station(not male)
    born = adult_birth()
    start = first_hire(born, station)
    person = new_person(1 if male else 2, born)
    person["periods"].append((start, None))
    if rnd.random() < 0.18 and start < dt.date(2022, 1, 1):
        earlier = pick_station(not male, start)
        move = month_start(rand_date(start + dt.timedelta(days=300), dt.date(2025, 3, 31)))
        if earlier != station and station_info[station]["since"] <= move:
            person["jobs"].append((earlier, start, move - dt.timedelta(days=1)))
            person["jobs"].append((station, move, None))
            continue
    person["jobs"].append((station, start, None))

rnd.shuffle(persons)
for n, person in enumerate(persons, 1):
    person["id"] = n

section("Persons")
odanos_cols = ["IdOsoby", "Nazwisko", "Imie", "Pesel", "Plec", "ImOjca", "DataUr", "MiejsceUr",
               "NIP", "KodPocz", "Miejscow", "Wojew", "Ulica", "NrUl", "NrMiesz", "TypDok", "NrDok",
               "TypPrac", "StopSl", "TypSlBhp", "KompSlBhp", "NEP", "DataINSERT", "UzytkINSERT",
               "DataUPDATE", "UzytkUPDATE", "CompName", "CzasRozp", "CzasZak"]
for person in sorted(persons, key=lambda p: p["id"]):
    male = person["male"]
    surname = rnd.choice(SURNAMES)
    surname = surname if male else female_form(surname)
    first = rnd.choice(MEN if male else WOMEN)
    town, postcode = rnd.choice(TOWNS)
    flat = str(rnd.randrange(1, 40)) if rnd.random() < 0.4 else None
    doc = "".join(rnd.choice("ABCDEFGHJKLMNPRSTWXYZ") for _ in range(3)) + "%06d" % rnd.randrange(10**6)
    entered = dt.datetime.combine(person["jobs"][0][1], dt.time(8, 0)) + dt.timedelta(minutes=rnd.randrange(480))
    bhp = any(j[0] == "bhp" for j in person["jobs"])
    insert("ODanOs", odanos_cols, [
        str(person["id"]), q(surname), q(first), q(pesel(person["born"], male)), str(person["plec"]),
        q(rnd.choice(MEN)), d(person["born"]), q(rnd.choice(BIRTH_TOWNS)), "NULL", q(postcode),
        q(town), q("wielkopolskie"), q(rnd.choice(STREETS)), q(str(rnd.randrange(1, 120))), q(flat),
        "1", q(doc), "0", "NULL", "1" if bhp else "0", "1" if bhp else "0", "NULL",
        ts(max(entered, dt.datetime(2008, 1, 2, 9, 0))), q("admin"), "NULL", "NULL", "NULL",
        ts(CLOSED), ts(CLOSED)])

section("Periods of employment in the enterprise")
for person in sorted(persons, key=lambda p: p["id"]):
    for start, end in person["periods"]:
        insert("OStanZatr", ["IdPrac", "DataZatr", "DataZwol", "Stat"],
               [str(person["id"]), d(start), d(end), "0"])

section("Assignments to work stations")
for person in sorted(persons, key=lambda p: p["id"]):
    for station, start, end in person["jobs"]:
        info = station_info[station]
        old = start < dt.date(2015, 1, 1)
        insert("OPracow", ["IdPrac", "IdStan", "DataZatr", "DataZak", "IdZawod", "SzkWstepne",
                           "SzkInstr", "SzkPodst", "SzkOkres", "IdUmowy", "Stat"],
               [str(person["id"]), str(station_ids[station]), d(start), d(end),
                str(occupation_key(info["occ"])), "'t'", "'t'", "'t'" if old else "'n'",
                "'t'" if rnd.random() < 0.8 else "'n'", "0", "0"])

section("Occupational disease record")
noisy = [p for p in persons if p["male"] and any(j[0] == "mag1" and j[2] is None for j in p["jobs"])]
insert("OOsChorZawRent", ["IDOsob", "IDStan", "DataChor", "NazChor", "NrStatChor", "TypChor",
                          "SkutChor", "ProcUszZdr", "GrupRent", "KwotOdszk", "Wnioski", "DzialNapr",
                          "TermReal"],
       [str(noisy[0]["id"]), str(station_ids["mag1"]), d(dt.date(2023, 5, 16)),
        q("Obustronny trwały ubytek słuchu typu ślimakowego"), q("H83.3"), "0",
        q("Ograniczenie pracy w hałasie"), "12.5", "0", "18400", q("Przeniesienie na stanowisko bez narażenia na hałas"),
        "1", d(NO_DATE)])

# Further cases of the record, kept as they were written.
for row in [
    "INSERT INTO OOsChorZawRent (IDOsob, IDStan, DataChor, NazChor, NrStatChor, TypChor, SkutChor, ProcUszZdr, GrupRent, KwotOdszk, Wnioski, DzialNapr, TermReal) VALUES (4, 18, '2019-10-08', 'Zespół wibracyjny – postać naczyniowa', 'T75.2', 0, 'Napadowe blednięcie palców rąk, ograniczona praca z narzędziami drgającymi', 8, 0, 9650.5, 'Wymiana uchwytów na antywibracyjne, skrócenie czasu pracy z narzędziami drgającymi', 1, '2020-03-31');",
    "INSERT INTO OOsChorZawRent (IDOsob, IDStan, DataChor, NazChor, NrStatChor, TypChor, SkutChor, ProcUszZdr, GrupRent, KwotOdszk, Wnioski, DzialNapr, TermReal) VALUES (6, 21, '2024-02-19', 'Przewlekłe zapalenie skóry rąk', 'L24', 1, 'W trakcie orzekania', 0, 0, 0, 'Dobór rękawic ochronnych odpornych na ciecze obróbkowe', 0, '2024-09-30');",
    "INSERT INTO OOsChorZawRent (IDOsob, IDStan, DataChor, NazChor, NrStatChor, TypChor, SkutChor, ProcUszZdr, GrupRent, KwotOdszk, Wnioski, DzialNapr, TermReal) VALUES (19, 42, '2021-11-15', 'Przewlekła choroba układu ruchu – zespół cieśni nadgarstka', 'G56.0', 0, 'Ograniczenie sprawności ręki prawej', 15, 3, 21300, 'Ograniczenie prac wymagających powtarzalnych ruchów nadgarstka', 1, NULL);",
    "INSERT INTO OOsChorZawRent (IDOsob, IDStan, DataChor, NazChor, NrStatChor, TypChor, SkutChor, ProcUszZdr, GrupRent, KwotOdszk, Wnioski, DzialNapr, TermReal) VALUES (30, 36, '2017-04-03', 'Astma oskrzelowa zawodowa', 'J45.0', 0, 'Orzeczona niezdolność do pracy w narażeniu na izocyjaniany', 35, 2, 48750.25, 'Hermetyzacja kabiny lakierniczej, sprawdzenie wentylacji wyciągowej', 1, '2017-12-31');",
]:
    out.append(row)

# ---------------------------------------------------------------------------
# Risk assessment sessions: the latest one colours the station in the tree
# ---------------------------------------------------------------------------

section("Risk-assessment sessions and their factors")
session_id = 0
sessions = []
factor_id = 0
levels = [10, 10, 10, 20, 20, 30]
for key, info in station_info.items():
    if key in ("konserw", "it", "kiermag", "kierpr", "metr"):
        continue   # never assessed: shown without a colour
    dates = [rand_date(dt.date(2021, 1, 10), dt.date(2023, 6, 30))]
    if info["deleted"] is None and rnd.random() < 0.45:
        dates.append(rand_date(dt.date(2024, 1, 10), dt.date(2025, 9, 30)))
    for n, day in enumerate(dates):
        session_id += 1
        sessions.append((session_id, key, day))
        insert("OSesPom", ["Id", "IdStan", "Data", "Nazwa"],
               [str(session_id), str(station_ids[key]), d(day),
                q("Ocena ryzyka zawodowego %d" % day.year + (" (aktualizacja)" if n else ""))])
        for fid in info["factors"]:
            factor_id += 1
            final = rnd.choice(levels)
            if n and rnd.random() < 0.4:
                final = max(10, final - 10)   # the update lowered some risks
            complex_ = min(40, final + rnd.choice([0, 0, 10]))
            measured = 1 if fid in (1, 2, 4, 5, 6, 7, 8, 9, 10, 16, 18) else 0
            assessed = None if (n and fid == info["factors"][-1] and rnd.random() < 0.3) else day
            insert("PCzynSes", ["Id", "IdSesjaPom", "IdCzynn", "OcenaKomp", "OcenaKonc", "DataPom",
                                "Mierzony", "KosztPom", "OcenaM", "OcenaK", "OcenaKc", "OcenaMl"],
                   [str(factor_id), str(session_id), str(fid), str(complex_), str(final),
                    d(assessed), str(measured), "%.2f" % (rnd.randrange(0, 90) * 10.0 if measured else 0),
                    str(final), str(final), str(complex_), str(final)])
            multiples = ["%.2f" % (rnd.randrange(20, 140) / 100.0) if measured else "-1"
                         for _ in range(4)]
            insert("PCzynSesKrotn", ["Id", "Maks_M", "Maks_K", "Maks_Kc", "Maks_Ml"],
                   [str(factor_id)] + multiples)

# ---------------------------------------------------------------------------
# Attachments, document types, users
# ---------------------------------------------------------------------------

section("Attachments of work stations")
ATTACHMENTS = [
    ("tcnc", 1, "Instrukcja bezpiecznej obsługi tokarki CNC",
     "1. Przed uruchomieniem sprawdź osłony i wyłącznik awaryjny.\n2. Zamocuj przedmiot w uchwycie "
     "i zamknij drzwi kabiny.\n3. Wióry usuwaj wyłącznie hakiem, po zatrzymaniu wrzeciona.",
     dt.date(2022, 3, 1), NO_DATE),
    ("tcnc", 2, "Karta oceny ryzyka zawodowego",
     "Ocena ryzyka przeprowadzona przez zespół w składzie: specjalista BHP, mistrz zmiany, "
     "przedstawiciel pracowników.", dt.date(2023, 5, 10), dt.date(2026, 5, 10)),
    ("mag1", 1, "Instrukcja stanowiskowa spawacza MAG",
     "Spawanie wyłącznie przy włączonym odciągu miejscowym. Stosuj przyłbicę, rękawice "
     "spawalnicze i fartuch skórzany.", dt.date(2021, 9, 15), NO_DATE),
    ("lakp", 1, "Karta charakterystyki farby proszkowej",
     "Produkt niepalny w stanie zwartym; pył tworzy z powietrzem mieszaniny wybuchowe.\n"
     "Unikać wdychania pyłu.", dt.date(2020, 11, 2), dt.date(2024, 11, 2)),
    ("wozek", 1, "Uprawnienia operatorów wózków",
     "Wykaz zaświadczeń kwalifikacyjnych operatorów wózków jezdniowych z napędem silnikowym.",
     dt.date(2024, 2, 12), dt.date(2029, 2, 12)),
    ("elek", 1, "Instrukcja pracy pod napięciem",
     "Prace pod napięciem wykonuje zespół co najmniej dwuosobowy na polecenie pisemne.",
     dt.date(2019, 6, 3), NO_DATE),
    ("tcnc", 3, "Instrukcja udzielania pierwszej pomocy w warsztacie",
     "\n".join([
         "§ 1. Postanowienia ogólne",
         "Instrukcja obowiązuje wszystkich pracowników zatrudnionych w warsztacie obróbki skrawaniem, "
         "łącznie z pracownikami firm zewnętrznych wykonującymi prace na terenie zakładu. Każdy pracownik "
         "przed dopuszczeniem do pracy zapoznaje się z jej treścią i potwierdza to własnoręcznym podpisem.",
         "§ 2. Zranienia i skaleczenia",
         "Ranę należy osłonić jałowym opatrunkiem; nie wolno usuwać z niej wbitych ciał obcych, wiórów "
         "ani odprysków. Krwawienie z kończyny tamuje się uciskiem bezpośrednim, a przy silnym krwotoku "
         "zakłada się opatrunek uciskowy i natychmiast wzywa pogotowie ratunkowe (numer alarmowy 112).",
         "§ 3. Oparzenia i porażenie prądem elektrycznym",
         "Oparzone miejsce schładza się czystą, chłodną wodą przez co najmniej piętnaście minut. "
         "Poszkodowanego porażonego prądem uwalnia się spod napięcia wyłącznie po wyłączeniu zasilania "
         "wyłącznikiem głównym; następnie ocenia się oddech i w razie potrzeby rozpoczyna resuscytację.",
         "§ 4. Ciała obce w oku",
         "Oko płucze się łagodnym strumieniem wody lub płynu z zestawu do płukania oczu, od kąta "
         "wewnętrznego ku zewnętrznemu. Nie wolno trzeć oka ani próbować samodzielnie usuwać wbitych "
         "odprysków metalu – poszkodowanego kieruje się niezwłocznie do lekarza okulisty.",
         "§ 5. Postanowienia końcowe",
         "Apteczka pierwszej pomocy znajduje się przy wejściu do hali, obok tablicy z wykazem osób "
         "przeszkolonych. Za jej kompletność odpowiada mistrz zmiany, który sprawdza zawartość co miesiąc "
         "i uzupełnia zużyte środki; każde zdarzenie wpisuje się do rejestru udzielonej pomocy.",
     ]), dt.date(2024, 1, 8), dt.date(2027, 1, 8)),
    ("lakp", 2, "Procedura postępowania w razie pożaru w lakierni proszkowej",
     "\n".join([
         "Zauważywszy pożar, należy niezwłocznie zaalarmować osoby przebywające w strefie zagrożenia "
         "oraz przełożonego, a następnie powiadomić Państwową Straż Pożarną (numer 998 lub 112), podając "
         "adres zakładu, rodzaj palącego się materiału i informację o osobach poszkodowanych.",
         "Przed przystąpieniem do gaszenia wyłącza się kabinę lakierniczą, wentylatory odciągu i piec "
         "utwardzający; farby proszkowej nie gasi się strumieniem zwartym wody, który wzbija pył i grozi "
         "wybuchem – stosuje się gaśnice proszkowe lub śniegowe oraz koce gaśnicze.",
         "Ewakuację prowadzi się oznakowanymi drogami ewakuacyjnymi do miejsca zbiórki na parkingu "
         "północnym. Kierownik zmiany sprawdza obecność wszystkich pracowników według listy i przekazuje "
         "dowódcy przybyłej jednostki ratowniczej informacje o przebiegu zdarzenia i podjętych działaniach.",
     ]), dt.date(2023, 9, 20), NO_DATE),
]
for n, (key, nr, title, text, entered, valid) in enumerate(ATTACHMENTS, 1):
    insert("OZALACZNIK", ["Id", "IDTYP", "TYP", "NRZAL", "TYTUL", "TRESC", "DATAWPR", "DATAWAZ"],
           [str(n), str(station_ids[key]), "0", str(nr), q(title), q(text), d(entered), d(valid)])

section("Document types of the circulation")
for n, short in enumerate(["WykPrac", "WydrStan", "WydrPrac", "AnalKoszt", "PrzetwDanOs",
                           "StruktZalacz"], 1):
    insert("LTypDok", ["Id", "Skrot"], [str(n), q(short)])

section("Users: admin (password admin) and kadra (password kadra), every right in full; "
        "technik (password technik) sees the technical division only")
RIGHTS = """AZAKL ACZYN ACZYNSTAN ASWIAD AOCHRONY APRAWDOPOD AOSOB AZAWODY ACZYNNOSCI AARCHIWUM
AWYPADKI PSESJA PCHEM PPYLY PBIOL PHALAS POSWIETL PDRGAN PPROMIEN PELEKTROM PMIKROKL PMECH PWYBPOZ
POBCSTAT PMONOTYP PWYSFIZ POBCPSYCH PSRODOCHR PMETPOM PWYPADCHOR PDODINFOR PPROFMED PPROFTECH
PPROFORG WKARTPOMP WKARTPOMS WZESTZBPOM WKARTABEZP WZ10 WINNE WSKWPROTPW WZESTZBWYP WZESTSTATW
DDobor DWybor DWydruk BAdmin BStanow BUzytk BWydruk PPRAD WWydrZal RDODCZYNCHEM RKOPDANERYZ
BKOPDANEBHP AWydruk PUsunSesja RDodLab APrzywroc ASYNCHO LObieg ABLOKWYPADKI RWlasneKRT
RWlasneCzynn PWlasneCzynn POper AOsobWysw RRiskScore""".split()
assert len(RIGHTS) == 68
KEY = [2, 9, 3, 1, 7, 5, 8, 2, 6, 3]


def scramble(password):
    return bytes((b + KEY[i]) % 256 for i, b in enumerate(password.encode("cp1250")))


# technik: the persons of his part of the structure only (AOsobWysw 0), the other divisions
# hidden from him (ADostepStrukt hides an element with everything below it).
for uid, login, first, last, persons_seen in [(1, "admin", "Administrator", "systemu", "2"),
                                              (2, "kadra", "Anna", "Kadrowa", "2"),
                                              (3, "technik", "Tomasz", "Techniczny", "0")]:
    rights = ["2"] * 68
    rights[RIGHTS.index("AOsobWysw")] = persons_seen
    insert("APRAWADOSTEPU", ["Id", "NAZWAUZYTK", "IMIE", "NAZWISKO", "HASLO"] + RIGHTS + ["ZmianaHasla"],
           [str(uid), q(login), q(first), q(last), "x'" + scramble(login).hex().upper() + "'"]
           + rights + ["NULL"])
for hidden in ["prod", "adm"]:
    insert("ADostepStrukt", ["IdUzytk", "IdStrukt"], ["3", str(ids[hidden])])

# ---------------------------------------------------------------------------
# Accidents, occupational-safety equipment, protective choices, circulation
# ---------------------------------------------------------------------------
# Dates of these rows count back from the day the demo is created, so that the
# work-station printout's default period (the last year) shows them.


def ago(days, hour=0, minute=0):
    return "DATEADD(%d MINUTE TO DATEADD(%d DAY TO CAST(CURRENT_DATE AS TIMESTAMP)))" % (
        hour * 60 + minute, -days)


def on_station(key):
    return [p for p in persons if any(j[0] == key and j[2] is None for j in p["jobs"])]


section("Accidents and the injured")
ACCIDENTS = [
    # (id, days ago, hour, symbol, place, version, [(station, protocol, type, days off, injuries, causes)])
    (1, 40, 10, "W/01", "Hala 01, tokarka CNC nr 3", 0,
     [("tcnc", "PW/01", 0, 14, ["Rana cięta dłoni", "Stłuczenie palca"],
       ["Nieużywanie rękawic", "Usuwanie wiórów ręką"])]),
    (2, 130, 13, "W/02", "Spawalnia, stanowisko 2", 0,
     [("mag1", "PW/02", 0, 7, ["Oparzenie przedramienia"], ["Odprysk spawalniczy"]),
      ("szlsp", "PW/03", 1, 3, ["Ciało obce w oku"], ["Brak okularów ochronnych", "Pośpiech"])]),
    (3, 250, 8, "W/03", "Magazyn, rampa załadunkowa", 1,
     [("wozek", "PW/04", 0, 30, ["Złamanie kości stopy"], ["Najechanie wózkiem na stopę"])]),
    (4, 600, 11, "W/04", "Montażownia, linia 1", 0,
     [("montp", "PW/05", 2, 0, ["Otarcie naskórka"], ["Zasłabnięcie"])]),
]
for aid, days, hour, symbol, place, version, injured in ACCIDENTS:
    insert("SKWWypadki", ["Id", "Data", "SymbolWyp", "MiejsceWyp", "WersjaSKW", "StratyZl"],
           [str(aid), ago(days, hour, 15), q(symbol), q(place), str(version), "%.2f" % (rnd.randrange(5, 80) * 100.0)])
    for station, protocol, typ, off, injuries, causes in injured:
        person = on_station(station)[0]
        surname_row = [r for r in out if r.startswith("INSERT INTO ODanOs ") and "VALUES (%d, " % person["id"] in r][0]
        names = surname_row.split("VALUES (")[1].split(", ")
        injuries = injuries + [""] * (3 - len(injuries))
        causes4 = causes + [""] * (4 - len(causes))
        insert("SKWPoszkodowani", ["IdWypadku", "IdStanow", "IdPracownika", "NumerProt", "NumerKarty", "Poszkodowani",
                                   "Imie", "Nazwisko", "TypWyp", "DniNiezdr", "Uraz1", "Uraz2", "Uraz3",
                                   "Czynnik1", "Czynnik2", "Czynnik3", "Czynnik4", "CzynnikCzynnosc",
                                   "StruktSkrot", "StanowKod", "StanowSkrot"],
               [str(aid), str(station_ids[station]), str(person["id"]), q(protocol), str(aid), str(len(injured)),
                names[2], names[1], str(typ), str(off)] + [q(i) for i in injuries]
               + [q(c) for c in causes4] + [q(", ".join(causes)), q(station_info[station]["name"]),
                                             q(station_info[station]["code"]), q(station_info[station]["name"])])

section("Occupational-safety groups and the equipment of the stations")
BHP_GROUPS = [
    # (id, parent, level, kind 0 group / 1 item, code, name)
    (1, 0, 0, 0, "ODZ", "Odzież robocza i ochronna"),
    (2, 1, 1, 1, "ODZ.01", "Ubranie robocze"),
    (3, 1, 1, 1, "ODZ.02", "Fartuch spawalniczy skórzany"),
    (4, 1, 1, 0, "ODZ.03", "Obuwie"),
    (5, 4, 2, 1, "ODZ.03.01", "Półbuty ochronne S3"),
    (6, 4, 2, 1, "ODZ.03.02", "Trzewiki ocieplane"),
    (7, 0, 0, 0, "SOI", "Sprzęt ochrony indywidualnej"),
    (8, 7, 1, 1, "SOI.01", "Rękawice ochronne"),
    (9, 7, 1, 1, "SOI.02", "Okulary ochronne"),
    (10, 7, 1, 1, "SOI.03", "Nauszniki przeciwhałasowe"),
    (11, 0, 0, 0, "SRH", "Środki higieny"),
    (12, 11, 1, 1, "SRH.01", "Pasta BHP"),
]
for gid, parent, lvl, kind, code, name in BHP_GROUPS:
    insert("BHPGrupy", ["Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "Nazwa"],
           [str(gid), str(parent), str(lvl), str(kind), q(code), q(name)])
EQUIPMENT = {
    # station: [(item group, unit, quantity, size, cost, months; None months = issued without dates)]
    "tcnc": [(2, "kpl", 2, "L", 189.0, 12), (5, "para", 1, "43", 245.5, 24), (8, "para", 12, "9", 6.4, 1),
             (9, "szt", 1, "-", 38.0, 12)],
    "mag1": [(2, "kpl", 2, "XL", 189.0, 12), (3, "szt", 1, "-", 160.0, 24), (5, "para", 1, "44", 245.5, 24),
             (8, "para", 24, "10", 9.9, 1), (12, "op", 6, "0,5 kg", 14.0, None)],
    "szlsp": [(2, "kpl", 2, "L", 189.0, 12), (9, "szt", 2, "-", 38.0, 6), (10, "szt", 1, "-", 92.0, 24)],
    "wozek": [(2, "kpl", 1, "M", 189.0, 12), (6, "para", 1, "42", 310.0, 24), (12, "op", 4, "0,5 kg", 14.0, None)],
    "montp": [(2, "kpl", 2, "M", 189.0, 12), (8, "para", 12, "8", 6.4, 1)],
}
PPE_OF_STATION = {"tcnc": [(1, 0), (7, 0)], "mag1": [(5, 0), (6, 0), (4, 1)], "szlsp": [(1, 0), (2, 0), (3, 0)],
                  "wozek": [(7, 0), (8, 1)], "montp": [(6, 1)]}
COLLECTIVE_OF_STATION = {"tcnc": [12], "mag1": [10], "szlsp": [10, 11], "wozek": [15], "montp": [12, 15]}
bhp_id = 0
for station, items in EQUIPMENT.items():
    for group, unit, qty, size, cost, months in items:
        bhp_id += 1
        insert("BHPDane", ["Id", "IdBHP", "IdStan", "IdPrac", "IdOchOs", "WersjaOchr", "IdOchZb", "DataWpr", "DataUsun"],
               [str(bhp_id), str(group), str(station_ids[station]), "0", "0", "0", "0", ago(900), "NULL"])
        if months is None:
            insert("BHPDane_sz", ["IdBHPDane", "DataNab", "DataWaz", "JM", "Ilosc", "Rozmiar", "Koszt", "Okres"],
                   [str(bhp_id), "NULL", "NULL", q(unit), str(qty), q(size), "%.2f" % (qty * cost), "0"])
        else:
            issued = rnd.randrange(20, 300)
            insert("BHPDane_sz", ["IdBHPDane", "DataNab", "DataWaz", "JM", "Ilosc", "Rozmiar", "Koszt", "Okres"],
                   [str(bhp_id), ago(issued), ago(issued - months * 30), q(unit), str(qty), q(size),
                    "%.2f" % (qty * cost), str(months)])
    for ppe, version in PPE_OF_STATION[station]:
        bhp_id += 1
        insert("BHPDane", ["Id", "IdBHP", "IdStan", "IdPrac", "IdOchOs", "WersjaOchr", "IdOchZb", "DataWpr", "DataUsun"],
               [str(bhp_id), "0", str(station_ids[station]), "0", str(ppe), str(version), "0", ago(900), "NULL"])
    for coll in COLLECTIVE_OF_STATION[station]:
        bhp_id += 1
        insert("BHPDane", ["Id", "IdBHP", "IdStan", "IdPrac", "IdOchOs", "WersjaOchr", "IdOchZb", "DataWpr", "DataUsun"],
               [str(bhp_id), "0", str(station_ids[station]), "0", "0", "0", str(coll), ago(900), "NULL"])

section("Protective equipment chosen for body parts")
# On the station (no session) and in the station's latest assessment session.
CHOICES = {"tcnc": [(4, 0, 1), (16, 0, 7), (64, 1, 6)], "mag1": [(4, 0, 6), (16, 0, 5), (8, 1, 3)],
           "szlsp": [(2, 0, 2), (4, 1, 1)], "wozek": [(64, 0, 7)]}
last_session = {}
for row in out:
    if row.startswith("INSERT INTO OSesPom "):
        vals = row.split("VALUES (")[1].split(", ")
        last_session[int(vals[1])] = int(vals[0])
for station, parts in CHOICES.items():
    for part, version, ppe in parts:
        insert("BDWYBOROCHR", ["IdStanow", "IdSesjaPom", "CzescCiala", "WersjaOchr", "IdOchOs"],
               [str(station_ids[station]), "0", str(part), str(version), str(ppe)])
        if station_ids[station] in last_session:
            insert("BDWYBOROCHR", ["IdStanow", "IdSesjaPom", "CzescCiala", "WersjaOchr", "IdOchOs"],
                   [str(station_ids[station]), str(last_session[station_ids[station]]), str(part), str(version),
                    str(ppe)])

section("Circulation of the work-station printout: admin starts it, kadra approves it")
insert("LObiegDok", ["Id", "Id_1", "IdTypDok", "IdRoli", "StanObiekt"], ["1", "2", "2", "1", "1"])
insert("LObiegDok", ["Id", "Id_1", "IdTypDok", "IdRoli", "StanObiekt"], ["2", "0", "2", "2", "0"])
insert("LRoleOsoby", ["IdRoli", "IdOsoby"], ["1", "1"])
insert("LRoleOsoby", ["IdRoli", "IdOsoby"], ["2", "2"])

# ---------------------------------------------------------------------------
# For the employee lists: persons on two stations at once, and persons employed
# in the enterprise whose station assignment has ended (chosen without the
# random generator, so the rows above stay as they are)
# ---------------------------------------------------------------------------

section("Second stations and ended assignments")
open_jobs = {}
for person in sorted(persons, key=lambda p: p["id"]):
    for station, start, end in person["jobs"]:
        if end is None:
            open_jobs.setdefault(station, []).append(person)
crowded = sorted((k for k, v in open_jobs.items() if len(v) >= 4), key=lambda k: station_ids[k])
SECOND = [(crowded[0], crowded[1]), (crowded[2], crowded[3]), (crowded[4], crowded[1])]
for n, (home, second) in enumerate(SECOND):
    person = open_jobs[home][0]
    insert("OPracow", ["IdPrac", "IdStan", "DataZatr", "DataZak", "IdZawod", "SzkWstepne",
                       "SzkInstr", "SzkPodst", "SzkOkres", "IdUmowy", "Stat"],
           [str(person["id"]), str(station_ids[second]), d(dt.date(2024, 1 + n, 1)), "NULL",
            str(occupation_key(station_info[second]["occ"])), "'t'", "'t'", "'t'", "'t'", "0", "0"])
for home in crowded[5:7]:
    person = open_jobs[home][1]
    out.append("UPDATE OPracow SET DataZak = %s WHERE IdPrac = %d AND DataZak IS NULL;"
               % (d(dt.date(2025, 12, 31)), person["id"]))

# ---------------------------------------------------------------------------
# Costs for the cost analysis and the data card: prevention per session, yearly
# benefits and accidents on the way. A generator of its own keeps the rows above.
# ---------------------------------------------------------------------------

crnd = random.Random(20241212)
section("Prevention costs of the sessions")
for sid, key, day in sessions:
    org = [crnd.randrange(2, 9) * 100.0, crnd.choice([0.0, 150.0, 300.0]),
           crnd.choice([0.0, 0.0, 420.0]), 0.0, 0.0, 0.0, 0.0, crnd.choice([0.0, 250.0]),
           crnd.choice([0.0, 180.0, 360.0])]
    insert("OProfOrg", ["Id", "IdSesja", "IdStan", "SzkOkrKoszt", "SzkWstKoszt", "PosProfKoszt",
                        "DodKoszt", "DodUrlKoszt", "InneSrKoszt", "SkrCzasKoszt", "UprawKoszt",
                        "NapojeKoszt"],
           [str(sid), str(sid), str(station_ids[key])] + ["%.2f" % v for v in org])
    if crnd.random() < 0.6:
        planned = crnd.randrange(10, 200) * 100.0
        insert("OProfTch", ["IdProf", "KosztPrzew", "KosztRzecz"],
               [str(sid), "%.2f" % planned, "%.2f" % (planned * crnd.choice([0.0, 0.5, 0.8, 1.0]))])

section("Yearly benefits for accidents and occupational diseases")
for key in active_keys:
    for year in (2024, 2025):
        if crnd.random() < 0.3:
            insert("OZ10", ["IdStan", "Rok", "WKoszZasZak", "WKoszOdszWyp", "CKoszSwiadWyr"],
                   [str(station_ids[key]), str(year), "%.2f" % (crnd.randrange(5, 90) * 100.0),
                    "%.2f" % crnd.choice([0.0, 12500.0]),
                    "%.2f" % crnd.choice([0.0, 0.0, 0.0, 3400.0])])

section("Accidents on the way to or from work")
working = [(p, j) for p in sorted(persons, key=lambda p: p["id"]) for j in p["jobs"]
           if j[2] is None and j[1] < dt.date(2025, 1, 1) and station_info[j[0]]["deleted"] is None]
for n in range(3):
    person, job = working[(n * 53 + 5) % len(working)]
    start = dt.date(2025, 2 + 3 * n, 10)
    insert("SKWWypadkiWDrodze", ["IdPracownika", "Data", "WypRz", "MiejsceWyp", "DataNiezdOd",
                                 "DataNiezdDo"],
           [str(person["id"]), d(start), str(n % 2), str(n), d(start),
            d(start + dt.timedelta(days=7 + 5 * n)) if n < 2 else "NULL"])

# ---------------------------------------------------------------------------
# Derived rows and generators
# ---------------------------------------------------------------------------

NIGHT = ",".join(str(station_ids[k]) for k, i in station_info.items() if i["night"])
out.append("""
/* Yearly staffing of the current and the previous year, counted like the
   staffing recount: persons on the station on 31 December who stay into
   1 January of the next year. */
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE rok INTEGER;
  DECLARE stan INTEGER;
  DECLARE m INTEGER;
  DECLARE k INTEGER;
  DECLARE j INTEGER;
  DECLARE koniec TIMESTAMP;
  DECLARE nowy TIMESTAMP;
BEGIN
  rok = EXTRACT(YEAR FROM CURRENT_DATE) - 1;
  WHILE (rok <= EXTRACT(YEAR FROM CURRENT_DATE)) DO
  BEGIN
    koniec = CAST(rok || '-12-31' AS TIMESTAMP);
    nowy = CAST((rok + 1) || '-01-01' AS TIMESTAMP);
    FOR SELECT Id FROM OStanow INTO :stan DO
    BEGIN
      SELECT COUNT(CASE WHEN Plec = 1 THEN 1 END),
             COUNT(CASE WHEN Plec IN (2, 3) THEN 1 END),
             COUNT(CASE WHEN Plec IN (4, 5) THEN 1 END)
        FROM ODanOs JOIN OPracow ON ODanOs.IdOsoby = OPracow.IdPrac
       WHERE OPracow.IdStan = :stan AND OPracow.DataZatr <= :koniec
         AND (OPracow.DataZak IS NULL OR OPracow.DataZak >= :nowy)
        INTO :m, :k, :j;
      IF (m + k + j > 0) THEN
        INSERT INTO OZatrudn VALUES (:stan, :rok, :m, :k, :j, 0, 0, 0);
    END
    rok = rok + 1;
  END
END^
SET TERM ; ^

/* Stations that also work the night shift. */
UPDATE OZatrudn SET Nocni = (Mezczyzni + Kobiety) / 3 WHERE IDStan IN (%s);
""" % NIGHT)

out.append("ALTER SEQUENCE GenIdOsoby RESTART WITH %d;" % len(persons))
out.append("ALTER SEQUENCE GenOZALACZNIK RESTART WITH %d;" % len(ATTACHMENTS))
out.append("ALTER SEQUENCE GenDOchr RESTART WITH %d;" % max([p[0] for p in PPE_OLD] + [c[0] for c in COLLECTIVE]))
out.append("ALTER SEQUENCE GenDNewOchr RESTART WITH %d;" % max(p[0] for p in PPE_NEW))
out.append("")
out.append("COMMIT;")

header = """/* Demo enterprise: a metal works of about 300 persons on 44 work stations.
   Loaded after schema.sql. Generated by db/gen_demo.py - edit that file and
   run it again instead of editing this one.
   Users: admin / admin and kadra / kadra; technik / technik sees one division. */
"""
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "demo.sql")
with open(path, "w", encoding="utf-8") as f:
    f.write(header + "\n".join(out) + "\n")
print("persons", len(persons), "stations", len(station_ids), "sessions", session_id,
      "factor rows", factor_id)
