// One computer taking and releasing edit sessions and function locks through the
// module's routines, driven line by line on standard input:
//   locks_peer <connection string> <computer name>
//   locks_peer --settings     connects as the program does: the alias of otva.ini in the
//                             program's folder (BRYM_HOME) looked up in aliases.ini there,
//                             the computer's name from BRYM_COMPUTERNAME
// Commands: "station <id>", "release-station <id>", "person <id>", "release-person <id>",
// "function <kind> <mask> <mode>", "release-function <kind> <mask>", "count <table>" (its
// number of rows, read on the shared connection), "quit". Each answers one line: "taken",
// "blocked", "done" or "error <text>"; a refusal's message comes first as "message <text>"
// with its line breaks ("\n\r" or "\n") written as "|". Between two commands the peer
// handles its posted events, as the program's event loop does between two actions of the
// user. With --settings also the archive of a
// database reached through a server: "archive <name> [yes|no]" ("Zapis do Archiwum" once
// the name is typed, its question answered yes unless told no; its messages, then "done"),
// "open-archive <name>" (the connection put on it as "Odczyt z Archiwum" puts it, "done"),
// "working" (back on the working alias, "done").

#include "core/admin/TfrmAdministracja.h"
#include "core/connection/ArchiwumBazy.h"
#include "core/connection/Blokady.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/ProgramState.h"
#include "core/settings/TMyIniFile.h"
#include "platform/AliasRegistry.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void answer(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

QString run(const QStringList &cmd, brym::MessageRecorder &messages)
{
    auto arg = [&](int i) { return cmd.value(i).toInt(); };
    if (cmd.value(0) == QLatin1String("station"))
        return brym::ZablokujStanowisko(arg(1)) ? QStringLiteral("blocked") : QStringLiteral("taken");
    if (cmd.value(0) == QLatin1String("release-station")) {
        brym::OdblokujStanowisko(arg(1));
        return QStringLiteral("done");
    }
    if (cmd.value(0) == QLatin1String("person"))
        return brym::ZablokujOsobe(arg(1)) ? QStringLiteral("blocked") : QStringLiteral("taken");
    if (cmd.value(0) == QLatin1String("release-person")) {
        brym::OdblokujOsobe(arg(1));
        return QStringLiteral("done");
    }
    if (cmd.value(0) == QLatin1String("function"))
        return brym::ZablokujFunkcje(arg(1), arg(2), arg(3)) ? QStringLiteral("blocked")
                                                            : QStringLiteral("taken");
    if (cmd.value(0) == QLatin1String("release-function")) {
        brym::OdblokujFunkcje(arg(1), arg(2));
        return QStringLiteral("done");
    }
    if (cmd.value(0) == QLatin1String("archive")) {
        messages.scriptAnswers({cmd.value(2) == QLatin1String("no") ? brym::Answer::No : brym::Answer::Yes});
        const QString alias = MyIniFile ? MyIniFile->PobierzAlias(true) : QString();
        TfrmAdministracja::ZapiszNaSerwerze(brym::AliasRegistry().serverName(alias), cmd.value(1));
        return QStringLiteral("done");
    }
    if (cmd.value(0) == QLatin1String("open-archive")) {
        const QString alias = MyIniFile ? MyIniFile->PobierzAlias(true) : QString();
        const QString plik = brym::plikNaSerwerze(brym::serwerPolaczenia(), cmd.value(1));
        QString blad = brym::ZapiszAliasArchiwum(alias, plik);
        if (blad.isEmpty())
            blad = brym::przelaczPolaczenie(QString::fromLatin1(TMyIniFile::kAliasArchiwum));
        return blad.isEmpty() ? QStringLiteral("done") : QStringLiteral("error ") + blad.simplified();
    }
    if (cmd.value(0) == QLatin1String("working")) {
        const QString blad = brym::przelaczPolaczenie(MyIniFile ? MyIniFile->PobierzAlias(true) : QString());
        return blad.isEmpty() ? QStringLiteral("done") : QStringLiteral("error ") + blad.simplified();
    }
    if (cmd.value(0) == QLatin1String("count") && !cmd.value(1).contains(QLatin1Char(' ')))
        return brym::sqlScalar(brym::GlownaBazaDanych(), QStringLiteral("SELECT COUNT(*) FROM ") + cmd.value(1))
            .toString();
    return QStringLiteral("error unknown command");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString error;
    if (args.value(1) == QLatin1String("--settings")) {
        brym::ProgramState::setComputerName(brym::SystemInfo::computerName());
        MyIniFile = new TMyIniFile(brym::SystemInfo::programFile(QStringLiteral("otva.ini")));
        brym::MessageRecorder refusal;
        brym::GlownaBazaDanych();
        if (!brym::polaczenieOtwarte())
            error = refusal.texts().join(QLatin1Char(' ')).simplified();
    } else if (args.size() >= 3) {
        brym::ProgramState::setComputerName(args[2]);
        error = brym::otworzPolaczenie(args[1]);
    } else {
        std::fprintf(stderr, "usage: locks_peer <connection string> <computer name> | --settings\n");
        return 2;
    }
    if (!error.isEmpty()) {
        answer(QStringLiteral("error ") + error);
        return 1;
    }
    brym::MessageRecorder messages;
    answer(QStringLiteral("ready"));
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList cmd = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cmd.isEmpty())
            continue;
        if (cmd[0] == QLatin1String("quit"))
            break;
        messages.clear();
        QString result;
        try {
            result = run(cmd, messages);
        } catch (const brym::SqlFailure &f) {
            result = QStringLiteral("error ") + f.text().simplified();
        }
        QCoreApplication::processEvents();
        for (const QString &m : messages.texts())
            answer(QStringLiteral("message ")
                   + QString(m).replace(QLatin1String("\n\r"), QLatin1String("|")).replace(QLatin1Char('\n'), QLatin1Char('|')));
        answer(result);
    }
    brym::zamknijPolaczenie();
    return 0;
}
