#!/usr/bin/env python3
"""Writes the workbooks of the employment import tests into the folder given.

Layout of every sheet: row 1 a header, column 1 the station's code, column 2 "|" on
every data row, columns 3 on the fields of a plain line with PESEL as the only identifier.
"""
import datetime
import os
import sys

import xlwt

HEADER = ["Kod", "|", "Nazwisko", "Imię", "PESEL", "Płeć", "Imię ojca", "Data urodzenia",
          "Miejsce urodzenia", "Data zatrudnienia", "Data zwolnienia", "Kod zawodu",
          "Kod pocztowy", "Miejscowość", "Województwo", "Ulica", "Numer domu",
          "Numer mieszkania", "Typ dokumentu", "Numer dokumentu"]

DATE = xlwt.easyxf(num_format_str="YYYY-MM-DD")


def person(code, surname, pesel, start):
    """One data row; numbers stay numbers, dates are date cells."""
    return [code, "|", surname, "Jan", pesel, 1, "Adam", datetime.date(1980, 5, 17), "Łódź",
            start, None, "", "90-001", "Łódź", "łódzkie", "Piotrkowska", 12, "", 1, "ABC123"]


# Every field column in use: all three identifiers and the service columns (24 fields).
HEADER_ALL = ["Kod", "|", "NEP", "Nazwisko", "Imię", "PESEL", "Płeć", "Imię ojca", "Data urodzenia",
              "Miejsce urodzenia", "Data zatrudnienia", "Data zwolnienia", "Kod zawodu", "NIP",
              "Kod pocztowy", "Miejscowość", "Województwo", "Ulica", "Numer domu",
              "Numer mieszkania", "Typ dokumentu", "Numer dokumentu", "Typ pracownika",
              "Stopień służbowy", "Kompetencje", "Typ służby bhp"]


def write(path, rows, extra=(), header=HEADER):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Dane")
    for c, text in enumerate(header):
        sheet.write(0, c, text)
    for r, row in enumerate(list(rows) + list(extra), start=1):
        if row is None:
            continue
        for c, value in enumerate(row):
            if value is None:
                continue
            if isinstance(value, datetime.date):
                sheet.write(r, c, value, DATE)
            else:
                sheet.write(r, c, value)
    # A second sheet that must never be read.
    other = book.add_sheet("Inne")
    other.write(0, 0, "nie czytać")
    book.save(path)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    rows = [
        person("S1", "Kowalski", 2345678901, datetime.date(2020, 2, 1)),   # PESEL 02345678901
        person("", "Nowak", "85010112345", datetime.date(2021, 3, 4)),     # no station
        person("S2", "Wiśniewski", 85010154321.0, datetime.date(2019, 1, 1)),
    ]
    stop = ["", "koniec"]
    write(os.path.join(folder, "dobry.xls"), rows, [stop, ["S9", "", "Zza"]])
    write(os.path.join(folder, "po_koncu.xls"), rows, [stop, person("S1", "Zza", "99010112345", datetime.date(2020, 1, 1))])
    write(os.path.join(folder, "pusty.xls"), [])
    every = ["S1", "|", "N-7", "Kowalski", "Jan", "85010112340", 1, "Adam", datetime.date(1980, 5, 17),
             "Łódź", datetime.date(2020, 2, 1), None, "", "5260001246", "90-001", "Łódź", "łódzkie",
             "Piotrkowska", 12, "", 1, "ABC123", 1, "kpt.", 1, 2]
    write(os.path.join(folder, "wszystkie_pola.xls"), [every], header=HEADER_ALL)
    with open(os.path.join(folder, "dobry.xls"), "rb") as f:
        data = f.read()
    with open(os.path.join(folder, "uszkodzony.xls"), "wb") as f:
        f.write(data[:len(data) // 3])


if __name__ == "__main__":
    main(sys.argv[1])
