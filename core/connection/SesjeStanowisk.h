#pragma once
// Edit sessions of work stations held by one operation of a window: taken together and
// released, all of them, when the owner goes (on every path, exceptions included).

#include <QList>

namespace brym {

class SesjeStanowisk {
public:
    SesjeStanowisk() = default;
    ~SesjeStanowisk();
    SesjeStanowisk(const SesjeStanowisk &) = delete;
    SesjeStanowisk &operator=(const SesjeStanowisk &) = delete;

    // Takes the session of every station in turn. When another computer holds one, the
    // user has been told, the sessions taken so far are released and the result is false.
    // Throws brym::SqlFailure (the sessions taken so far are released by the destructor).
    bool zablokuj(const QList<int> &idStanowisk);
    // Releases the sessions taken (the destructor does it when this is not called).
    // Throws brym::SqlFailure.
    void zwolnij();

    const QList<int> &wziete() const { return m_wziete; }

private:
    QList<int> m_wziete;
};

} // namespace brym
