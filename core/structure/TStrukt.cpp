/*
 * Maps one OStrukt row to a TStrukt and back, and reaches the matching OStanow row through the
 * element's TStanowisko. Kolumny finds the column positions once from a query's record, and
 * zWiersza then turns each current row into a new element by those positions. Stanowisko loads the
 * station lazily, WczytajStanowisko loads it again, and m_stanowisko keeps it for the element's
 * lifetime. Zapisz writes the element with an UPDATE that falls back to an INSERT and, for
 * TypStrukt 1, then writes the station in the same transaction.
 */
#include "core/structure/TStrukt.h"

#include "core/login/Sesja.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"

#include <QSqlQuery>
#include <QSqlRecord>

// Fields keep the defaults from their declarations: Id -1, ZapamietanyRodzic and ZapamietanyPoziom
// -1, FlagaEdytora false, and no station until Stanowisko is called.
TStrukt::TStrukt() = default;

// Parameters come in the order of kKolumny, so zWiersza can pass positions 0 to 24 straight
// through; the remembered parent, level and editor flag keep their defaults.
TStrukt::TStrukt(int id, int idRodzStrukt, int nrPoz, int typStrukt, int ocenaKol,
                 const QString &skrotNazwa, const QString &kod, const QString &nazwa,
                 const QString &gmina, const QString &miejscow, const QString &adres,
                 const QString &kodPocz, const QString &telefon, const QString &fax,
                 const QString &nip, const QString &nrRegon, const QString &kodEKD,
                 const QString &nrPIS, const QString &branzaKGN, int usuniety,
                 const QDateTime &dataUtw, const QDateTime &dataUsun, const QString &email,
                 const QString &plikLogo, const QString &kodPKD)
    : Id(id), IDRodzStrukt(idRodzStrukt), NrPoz(nrPoz), TypStrukt(typStrukt), OcenaKol(ocenaKol),
      Nazwa(nazwa), SkrotNazwa(skrotNazwa), Kod(kod), Gmina(gmina), Miejscow(miejscow),
      Adres(adres), KodPocz(kodPocz), Telefon(telefon), Fax(fax), NIP(nip), NrPIS(nrPIS),
      NrRegon(nrRegon), KodEKD(kodEKD), BranzaKGN(branzaKGN), Usuniety(usuniety),
      DataUtw(dataUtw), DataUsun(dataUsun), Email(email), PlikLogo(plikLogo), KodPKD(kodPKD)
{
}

TStrukt::~TStrukt() = default;

namespace {
// The columns in the order of TStrukt's constructor (the key first: IdStrukt, else Id).
const char *const kKolumny[] = {"IdStrukt", "IDRodzStrukt", "NrPoz", "TypStrukt", "OcenaKol", "SkrotNazwa",
                                "Kod", "Nazwa", "Gmina", "Miejscow", "Adres", "KodPocz", "Telefon", "Fax",
                                "Nip", "NrRegon", "KodEKD", "NrPIS", "BranzaKGN", "Usuniety", "DataUtw",
                                "DataUsun", "Email", "PlikLogo", "KodPKD"};
} // namespace

TStrukt::Kolumny::Kolumny(const QSqlRecord &r)
{
    // Keeps the name list and the position array the same length, so adding a column to only one
    // of them fails to compile.
    static_assert(std::size(kKolumny) == std::tuple_size_v<decltype(pozycje)>);
    for (size_t i = 0; i < pozycje.size(); ++i)
        pozycje[i] = r.indexOf(QLatin1String(kKolumny[i]));
    // A query that names its key Id instead of IdStrukt still fills position 0; with neither name
    // it stays -1 and zWiersza reads Id as 0.
    if (pozycje[0] < 0)
        pozycje[0] = r.indexOf(QLatin1String("Id"));
}

TStrukt *TStrukt::zWiersza(const QSqlQuery &q, const Kolumny &k)
{
    // An absent column gives an empty QVariant, so the element gets 0, a null string or an invalid
    // date; for example, a query without OcenaKol leaves pozycje[4] at -1 and OcenaKol at 0.
    auto wartosc = [&](int i) { return k.pozycje[i] < 0 ? QVariant() : q.value(k.pozycje[i]); };
    auto tekst = [&](int i) { return wartosc(i).toString(); };
    auto liczba = [&](int i) { return wartosc(i).toInt(); };
    auto data = [&](int i) { return wartosc(i).toDateTime(); };
    // The element is allocated with new and handed to the caller, who owns it.
    return new TStrukt(liczba(0), liczba(1), liczba(2), liczba(3), liczba(4), tekst(5), tekst(6), tekst(7),
                       tekst(8), tekst(9), tekst(10), tekst(11), tekst(12), tekst(13), tekst(14), tekst(15),
                       tekst(16), tekst(17), tekst(18), liczba(19), data(20), data(21), tekst(22), tekst(23),
                       tekst(24));
}

TStanowisko *TStrukt::Stanowisko()
{
    // Loads only while no station is held; WczytajStanowisko leaves one in both branches unless
    // the query throws, and then m_stanowisko stays empty so the next call tries again.
    if (!m_stanowisko)
        WczytajStanowisko();
    return m_stanowisko.get();
}

void TStrukt::WczytajStanowisko()
{
    m_stanowisko.reset();
    // The row is looked up by the element's own Id, the same key Zapisz passes to the station;
    // Zapas is not selected and is given as 0.
    QSqlQuery q = brym::sqlRun(brym::StrukturaDrzewa::baza(),
        QStringLiteral(" SELECT ID, Lokalizacja, NumerRej, MaKontyn, IDKontynStan, Opis, Blokada "
                       " FROM OStanow  WHERE ID = ?"),
        {Id});
    // A description that cannot be read whole must not come back as a shorter one (to be
    // saved over the whole on OK): the failure is thrown instead.
    if (brym::sqlNext(q))
        m_stanowisko = std::make_unique<TStanowisko>(
            q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toInt(), q.value(5).toString(), 0, q.value(6).toInt());
    else
        m_stanowisko = std::make_unique<TStanowisko>();
}

void TStrukt::Zapisz()
{
    const QSqlDatabase db = brym::StrukturaDrzewa::baza();
    // Turns a null QString into an empty one so that the optional text columns are written as
    // empty strings rather than NULL; SkrotNazwa and Nazwa are bound as they are.
    auto tekst = [](const QString &s) { return s.isNull() ? QString(QLatin1String("")) : s; };
    // An invalid DataUtw is stored as the session's reference date at midnight, and an invalid
    // DataUsun as a null datetime value.
    const QVariantMap wartosci = {
        {QStringLiteral("Id"), Id},
        {QStringLiteral("IDRodzStrukt"), IDRodzStrukt},
        {QStringLiteral("NrPoz"), NrPoz},
        {QStringLiteral("TypStrukt"), TypStrukt},
        {QStringLiteral("SkrotNazwa"), SkrotNazwa},
        {QStringLiteral("Kod"), tekst(Kod)},
        {QStringLiteral("Nazwa"), Nazwa},
        {QStringLiteral("Gmina"), tekst(Gmina)},
        {QStringLiteral("Miejscow"), tekst(Miejscow)},
        {QStringLiteral("Adres"), tekst(Adres)},
        {QStringLiteral("KodPocz"), tekst(KodPocz)},
        {QStringLiteral("Telefon"), tekst(Telefon)},
        {QStringLiteral("Fax"), tekst(Fax)},
        {QStringLiteral("NIP"), tekst(NIP)},
        {QStringLiteral("NrPIS"), tekst(NrPIS)},
        {QStringLiteral("NrRegon"), tekst(NrRegon)},
        {QStringLiteral("KodEKD"), tekst(KodEKD)},
        {QStringLiteral("BranzaKGN"), tekst(BranzaKGN)},
        {QStringLiteral("Usuniety"), Usuniety},
        {QStringLiteral("DataUtw"), DataUtw.isValid()
             ? DataUtw : QDateTime(brym::Sesja::dataOdniesienia(), QTime(0, 0))},
        {QStringLiteral("DataUsun"), DataUsun.isValid() ? QVariant(DataUsun) : QVariant(QMetaType(QMetaType::QDateTime))},
        {QStringLiteral("Email"), tekst(Email)},
        {QStringLiteral("PlikLogo"), tekst(PlikLogo)},
        {QStringLiteral("KodPKD"), tekst(KodPKD)},
    };
    brym::inTransaction(db, [&] {
        QSqlQuery q = brym::sqlRunNamed(db,
            QStringLiteral(" UPDATE OStrukt SET \n"
                           "  IDRodzStrukt = :IDRodzStrukt\n, NrPoz = :NrPoz\n, TypStrukt = :TypStrukt\n"
                           ", SkrotNazwa = :SkrotNazwa\n, Kod = :Kod\n, Nazwa = :Nazwa\n"
                           ", Gmina = :Gmina\n, Miejscow = :Miejscow\n, Adres = :Adres\n"
                           ", KodPocz = :KodPocz\n, Telefon = :Telefon\n, Fax = :Fax\n, NIP = :NIP\n"
                           ", NrPIS = :NrPIS\n, NrRegon = :NrRegon\n, KodEKD = :KodEKD\n"
                           ", BranzaKGN = :BranzaKGN\n, Usuniety = :Usuniety\n, DataUtw = :DataUtw\n"
                           ", DataUsun = :DataUsun\n, Email = :Email\n, PlikLogo = :PlikLogo\n"
                           ", Stat  = 1\n, KodPKD = :KodPKD\n WHERE ID = :Id"),
            wartosci);
        // No row matched the Id, so the row is inserted under that same Id; Stat is set to 1 on
        // either path.
        if (q.numRowsAffected() == 0)
            brym::sqlRunNamed(db,
                QStringLiteral(" INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, "
                               " SkrotNazwa, Kod, Nazwa, Gmina, Miejscow, Adres, KodPocz, Telefon, Fax, "
                               " Nip, NrRegon, KodEKD, NrPIS, BranzaKGN, "
                               " Usuniety, DataUtw, DataUsun, Email, PlikLogo, Stat, KodPKD) VALUES "
                               "(:Id, :IDRodzStrukt, :NrPoz, :TypStrukt, :SkrotNazwa, :Kod, :Nazwa, "
                               ":Gmina, :Miejscow, :Adres, :KodPocz, :Telefon, :Fax, :NIP, :NrRegon, "
                               ":KodEKD, :NrPIS, :BranzaKGN, :Usuniety, :DataUtw, :DataUsun, :Email, "
                               ":PlikLogo, 1, :KodPKD)"),
                wartosci);
        // Only a work station (TypStrukt 1) saves its OStanow row, under the element's Id and
        // after the OStrukt row; Stanowisko() reads it first if it was never loaded.
        if (TypStrukt == 1)
            Stanowisko()->Zapisz(Id);
    });
}
