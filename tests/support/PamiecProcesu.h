#pragma once
// The memory of the test process, from /proc/self: how far the peak of its resident set
// rises while a piece of work runs.

#include <QByteArray>
#include <QFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace brym::test {

// What /proc/self/status says of the process, in kilobytes: "VmRSS" (resident now) or
// "VmHWM" (the peak since the start or the last reset); -1 when it cannot be read.
inline long pamiecProcesu(const QByteArray &pole)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linia : status.readAll().split('\n'))
        if (linia.startsWith(pole + ':'))
            return linia.mid(pole.size() + 1).trimmed().split(' ').first().toLong();
    return -1;
}

// The kilobytes the peak of the resident set rose by over what was resident before praca
// ran; -1 when the peak cannot be reset here. What earlier work freed is given back first:
// kept resident by the allocator, it would take in what praca allocates and hide it.
template <typename Praca>
long przyrostSzczytuPamieci(Praca &&praca)
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    QFile szczyt(QStringLiteral("/proc/self/clear_refs"));
    if (!szczyt.open(QIODevice::WriteOnly) || szczyt.write("5") != 1 || !szczyt.flush())
        return -1;
    const long przed = pamiecProcesu("VmRSS");
    praca();
    const long po = pamiecProcesu("VmHWM");
    return przed < 0 || po < 0 ? -1 : po - przed;
}

} // namespace brym::test
