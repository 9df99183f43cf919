#pragma once
// The first two arguments of the screenshot tools that start the whole program: where the
// pictures go and the program's compiled resources (its forms' icons), loaded here. False,
// after a line on stderr, when they are missing or the resources cannot be loaded.

#include <QResource>
#include <QStringList>
#include <cstdio>

namespace brym::test {

inline bool argumentyZrzutu(const QStringList &args, const char *uzycie)
{
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: %s\n", uzycie);
        return false;
    }
    if (!QResource::registerResource(args[2])) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(args[2]));
        return false;
    }
    return true;
}

} // namespace brym::test
