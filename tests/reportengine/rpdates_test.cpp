// Dates the report engine writes: the evaluator's DATE and TIME and its start-up entries
// in the program's formats, and the report file's creation date as local wall-clock time.

#include "core/formats/FormatyProgramu.h"
#include "platform/ProgramFormats.h"
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/expr/RpExpr.h"
#include "reportengine/store/RpPageList.h"

#include <QRegularExpression>
#include <QtEndian>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include "support/QtApplication.h"

namespace {

using brym::ProgramFormats;

QString text(const QString &expression)
{
    // The evaluator's start-up entries are taken once, with the application there as in the
    // program ("AppName" is its name): other tests of this program read them too.
    brym::test::ensureApplication();
    TRpEvaluator ev;
    ev.Prepare(expression);
    const TRpEvResult r = ev.Value();
    EXPECT_EQ(r.kind, rpvString) << expression.toStdString();
    return RpResultToText(r);
}

// Puts the program's start-up formats back when a test has changed them.
struct DateFormatGuard {
    ~DateFormatGuard() { brym::FormatyProgramu::reset(); }
};

TEST(RpDates, DateAndTimeUseTheProgramsFormatsNotTheSystemLocale)
{
    DateFormatGuard guard;
    // Set as the program sets them: at start-up, and from the options window.
    brym::FormatyProgramu::reset();
    for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
        brym::FormatyProgramu::setShortDateFormat(format);
        const QDate before = QDate::currentDate();
        const QString date = text(QStringLiteral("DATE"));
        const QDate after = QDate::currentDate();
        EXPECT_TRUE(date == before.toString(format) || date == after.toString(format))
            << date.toStdString() << " in " << format.toStdString();
    }
    const QString time = text(QStringLiteral("TIME"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(time).hasMatch())
        << time.toStdString();
    const int drift = QTime::fromString(time, QStringLiteral("HH:mm:ss")).secsTo(QTime::currentTime());
    EXPECT_TRUE(drift >= 0 && drift <= 2) << time.toStdString();
}

TEST(RpDates, StartUpEntriesHoldTheMomentTheProgramStarted)
{
    const QDateTime testBegan = QDateTime::currentDateTime();
    const QDateTime start = ProgramFormats::startTime();
    ASSERT_TRUE(start.isValid());
    EXPECT_LE(start, testBegan) << "taken when the program starts, not when first asked";
    EXPECT_EQ(text(QStringLiteral("AppStartDate")), start.date().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(text(QStringLiteral("AppStartTime")), start.time().toString(QStringLiteral("HH:mm:ss")));
}

// Sets the process's time zone for one test and restores it.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZoneGuard()
    {
        if (m_old.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

double headerDays(TRpStream &stream)
{
    QByteArray header(TRpPageList::kHeaderSize, Qt::Uninitialized);
    stream.Seek(0);
    stream.ReadBuffer(header.data(), header.size());
    const quint64 bits = qFromLittleEndian<quint64>(header.constData() + 16);
    double days;
    memcpy(&days, &bits, 8);
    return days;
}

void writeHeaderDays(TRpStream &stream, double days)
{
    quint64 bits;
    memcpy(&bits, &days, 8);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    stream.Seek(16);
    stream.Write(bytes.constData(), 8);
}

TEST(RpDates, ReportFileCreationDateIsTheLocalWallClock)
{
    brym::test::ensureApplication();
    TimeZoneGuard zone("Europe/Warsaw");
    TRpStream stream(250000);
    TRpPageList list;
    list.SetStream(&stream);
    TRpMetafile page(2100, 2970);
    list.AddPage(page);

    // The wall clock by the C library: calendar days since 1899-12-30 and the time of day.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const qint64 day = QDate(1899, 12, 30).daysTo(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    const double expected = day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
    EXPECT_NEAR(headerDays(stream), expected, 3.0 / 86400) << "within three seconds";

    // Stored values read back as the wall-clock dates they stand for, in summer time and in
    // winter time alike, and before the day zero.
    struct Case {
        double days;
        QDateTime shown;
    } cases[] = {
        {45000.5, QDateTime(QDate(2023, 3, 15), QTime(12, 0))},
        {45123.75, QDateTime(QDate(2023, 7, 16), QTime(18, 0))},
        {0.25, QDateTime(QDate(1899, 12, 30), QTime(6, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {45000.999999999, QDateTime(QDate(2023, 3, 16), QTime(0, 0))},
    };
    for (const Case &c : cases) {
        writeHeaderDays(stream, c.days);
        list.ReadFileHeader();
        EXPECT_EQ(list.CreationTime().toString(Qt::ISODateWithMs).toStdString(),
                  c.shown.toString(Qt::ISODateWithMs).toStdString())
            << c.days;
    }
}

} // namespace
