#pragma once
// What every window of the module does around its own life, in one place: its form (the
// generated Ui) is held privately and deleted with the window, a window without an owner is
// registered for destruction at exit (so one made on first use lives until then and saves its
// layout like the resident windows), its layout is restored once the constructor has built it
// and saved when the window goes, and the program-wide pointer to it is cleared when it goes.
//
// A window holds one as a private member in place of a form pointer and keeps writing
// `ui->...`. The member is destroyed after the window's destructor body has run and before
// the QWidget part deletes the children, so the layout saved then is still the one the user
// left, with every component in place. Once closed, a window shows again where it was.

#include "core/settings/LayoutPersistence.h"
#include "core/settings/ResidentWindows.h"

#include <memory>

class QWidget;

namespace brym {

template <typename Okno, typename Forma>
class FormaOkna {
public:
    // `globalny`: the program-wide pointer to windows of this class (nullptr when there is
    // none); it is cleared when this window goes, if it still points at it.
    explicit FormaOkna(Okno *okno, Okno **globalny = nullptr)
        : m_okno(okno), m_globalny(globalny), m_forma(std::make_unique<Forma>())
    {
        ResidentWindows::zapamietaj(okno);
    }
    ~FormaOkna()
    {
        if (m_zapiszUklad)
            ZapiszRozmiary(m_okno, m_komponent1, m_komponent2);
        if (m_globalny && *m_globalny == m_okno)
            *m_globalny = nullptr;
    }
    FormaOkna(const FormaOkna &) = delete;
    FormaOkna &operator=(const FormaOkna &) = delete;

    Forma *operator->() const { return m_forma.get(); }
    Forma *get() const { return m_forma.get(); }

    // Restores the window's layout now and saves it, with the given components (each may be
    // null), when the window goes. Called where the window's own build is complete enough
    // for the layout file to find its components.
    void pamietajUklad(QWidget *komponent1 = nullptr, QWidget *komponent2 = nullptr)
    {
        OdtworzRozmiary(m_okno);
        trzymajPolozenie(m_okno);
        m_zapiszUklad = true;
        m_komponent1 = komponent1;
        m_komponent2 = komponent2;
    }

private:
    Okno *m_okno;
    Okno **m_globalny;
    std::unique_ptr<Forma> m_forma;
    bool m_zapiszUklad = false;
    QWidget *m_komponent1 = nullptr;
    QWidget *m_komponent2 = nullptr;
};

} // namespace brym
