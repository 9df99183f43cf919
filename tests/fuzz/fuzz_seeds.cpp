// Writes the seed corpus of one fuzz target with the project's own writers:
//   fuzz_seeds <target> <folder>
// Targets: page, reportfile, compress, expr, ini, zatrudnienie, struktura, import. The
// hostile inputs found by fuzzing go in as well, so every run replays them.
#include "FuzzInputs.h"
#include "FuzzRecords.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <functional>
#include <map>

namespace {

using namespace brym::fuzz;

bool write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

using Seeds = std::vector<std::pair<QString, QByteArray>>;

Seeds pageSeeds()
{
    TRpMetafile empty(2100, 2970);
    // One image of 6000 x 6000: a few kilobytes, over the page's pixel bound.
    return {
        {QStringLiteral("sample"), samplePage().Serialize()},
        {QStringLiteral("empty"), empty.Serialize()},
        {QStringLiteral("narrow-tall"), narrowTallPage().Serialize()},
        {QStringLiteral("narrow-tall-3"), narrowTallPage(3, 121856).Serialize()},
        {QStringLiteral("overflowing"), overflowingPage().Serialize()},
        {QStringLiteral("image-over-bound"), imagesPage(1, 6000).Serialize()},
    };
}

Seeds reportFileSeeds()
{
    const std::vector<TRpMetafile> pages{samplePage(QStringLiteral("strona 1")),
                                         TRpMetafile(2970, 2100),
                                         samplePage(QStringLiteral("strona 3"))};
    return {
        {QStringLiteral("raw"), reportFile(pages, false)},
        {QStringLiteral("compressed"), reportFile(pages, true)},
        {QStringLiteral("narrow-tall"), reportFile({samplePage(), narrowTallPage()}, false)},
        {QStringLiteral("image-over-bound"), reportFile({imagesPage(1, 6000)}, true)},
    };
}

Seeds compressSeeds()
{
    return {
        {QStringLiteral("page"), TRpCompress::Compress(samplePage().Serialize())},
        {QStringLiteral("text"), TRpCompress::Compress(QByteArray("aaaaaaaaaabbbbbcc\0\xff", 20))},
        {QStringLiteral("plain"), QByteArray("Zestawienie szkolen BHP")},
    };
}

Seeds exprSeeds()
{
    Seeds seeds;
    const QStringList expressions = sampleExpressions();
    for (int i = 0; i < expressions.size(); ++i)
        seeds.push_back({QStringLiteral("expr%1").arg(i), expressions[i].toUtf8()});
    // Past the nesting bound, yet small enough for the fuzzer's input length.
    seeds.push_back({QStringLiteral("nested"), nestedExpression(200).toUtf8()});
    seeds.push_back({QStringLiteral("signs"), signedExpression(600).toUtf8()});
    return seeds;
}

Seeds iniSeeds()
{
    return {
        {QStringLiteral("utf8"), iniFile(brym::IniFile::Encoding::Utf8)},
        {QStringLiteral("cp1250"), iniFile(brym::IniFile::Encoding::Windows1250)},
    };
}

// The samples as seeds named by the prefix and their place.
Seeds numbered(const QString &prefix, const QList<QByteArray> &probki)
{
    Seeds seeds;
    for (int i = 0; i < probki.size(); ++i)
        seeds.push_back({prefix + QString::number(i), probki[i]});
    return seeds;
}

Seeds zatrudnienieSeeds() { return numbered(QStringLiteral("wiersz"), probkiZatrudnienia()); }

Seeds importSeeds() { return numbered(QStringLiteral("plik"), probkiImportu()); }

// Files of the sample tree's branches in both layouts (first byte even: a file to import),
// and recipes of trees (first byte odd).
Seeds strukturaSeeds()
{
    using namespace brym::PlikStruktury;
    const QList<Element> drzewo = drzewoProbne();
    Seeds seeds;
    const struct {
        int biezacy;
        QStringList przodkowie;
    } galezie[] = {{0, {}}, {1, {QStringLiteral("ZAKŁAD")}}, {6, {}}};
    for (const auto &g : galezie)
        for (const Uklad uklad : {Uklad::Kody, Uklad::Tabulacja})
            seeds.push_back({QStringLiteral("plik%1%2").arg(g.biezacy).arg(uklad == Uklad::Kody ? "k" : "t"),
                             QByteArray("\0\x03", 2) + Zapis(Eksport(drzewo, g.biezacy, g.przodkowie, uklad))});
    QByteArray przepis("\x01");
    for (int i = 0; i < 400; ++i)
        przepis += char((i * 37 + 11) % 256);
    seeds.push_back({QStringLiteral("przepis"), przepis});
    return seeds;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds page|reportfile|compress|expr|ini|zatrudnienie|struktura|import <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::map<QString, std::function<Seeds()>> targets{
        {QStringLiteral("page"), pageSeeds},       {QStringLiteral("reportfile"), reportFileSeeds},
        {QStringLiteral("compress"), compressSeeds}, {QStringLiteral("expr"), exprSeeds},
        {QStringLiteral("ini"), iniSeeds},          {QStringLiteral("zatrudnienie"), zatrudnienieSeeds},
        {QStringLiteral("struktura"), strukturaSeeds}, {QStringLiteral("import"), importSeeds},
    };
    const auto target = targets.find(QString::fromLocal8Bit(argv[1]));
    if (target == targets.end()) {
        std::fprintf(stderr, "unknown target %s\n", argv[1]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(folder))
        return 1;
    for (const auto &[name, bytes] : target->second())
        if (!write(folder, name, bytes))
            return 1;
    return 0;
}
