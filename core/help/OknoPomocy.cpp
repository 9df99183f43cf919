#include "core/help/OknoPomocy.h"

#include "core/settings/LayoutPersistence.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpLink>
#include <QKeyEvent>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace brym::hh {

namespace {

QPointer<OknoPomocy> &okno()
{
    static QPointer<OknoPomocy> o;
    return o;
}

// A browser that reads the pages and pictures of the help file from the help engine.
class PrzegladarkaPomocy : public QTextBrowser {
public:
    PrzegladarkaPomocy(QHelpEngine *&silnik, QWidget *parent) : QTextBrowser(parent), m_silnik(silnik) {}
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (name.scheme() == QLatin1String("qthelp") && m_silnik)
            return m_silnik->fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine *&m_silnik;
};

} // namespace

OknoPomocy::OknoPomocy() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("OknoPomocy"));
    // An open help window does not keep the program running after its main window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_przegladarka = new PrzegladarkaPomocy(m_silnik, this);
    m_przegladarka->setObjectName(QStringLiteral("przegladarka"));
    // Links between the topics stay in the viewer; only addresses outside the help file go to
    // the desktop's opener (which knows nothing of the help file's own addresses).
    m_przegladarka->setOpenLinks(false);
    connect(m_przegladarka, &QTextBrowser::anchorClicked, this, &OknoPomocy::otworzLacze);
    setFocusProxy(m_przegladarka);

    auto *przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(4, 4, 4, 0);
    auto przycisk = [this, przyciski](const char *nazwa, const QString &tekst, QStyle::StandardPixmap ikona) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nazwa));
        b->setText(tekst);
        b->setIcon(style()->standardIcon(ikona));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus); // the keys stay with the page
        przyciski->addWidget(b);
        return b;
    };
    m_wstecz = przycisk("bWstecz", QStringLiteral("Wstecz"), QStyle::SP_ArrowBack);
    m_dalej = przycisk("bDalej", QStringLiteral("Dalej"), QStyle::SP_ArrowForward);
    m_poczatek = przycisk("bPoczatek", QStringLiteral("Strona główna"), QStyle::SP_DirHomeIcon);
    przyciski->addStretch();
    m_wstecz->setEnabled(false);
    m_dalej->setEnabled(false);
    connect(m_wstecz, &QToolButton::clicked, m_przegladarka, &QTextBrowser::backward);
    connect(m_dalej, &QToolButton::clicked, m_przegladarka, &QTextBrowser::forward);
    connect(m_poczatek, &QToolButton::clicked, this, &OknoPomocy::pokazStroneGlowna);
    connect(m_przegladarka, &QTextBrowser::backwardAvailable, m_wstecz, &QWidget::setEnabled);
    connect(m_przegladarka, &QTextBrowser::forwardAvailable, m_dalej, &QWidget::setEnabled);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(2);
    uklad->addLayout(przyciski);
    uklad->addWidget(m_przegladarka);
    resize(640, 480);
    connect(m_przegladarka, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_przegladarka->documentTitle()); });
}

OknoPomocy::~OknoPomocy()
{
    delete m_silnik;
    m_silnik = nullptr;
}

OknoPomocy *OknoPomocy::instancja() { return okno().data(); }

void OknoPomocy::zamknijWszystkie() { delete okno().data(); }

void OknoPomocy::dolaczDoOknaModalnego()
{
    QWidget *modalne = QApplication::activeModalWidget();
    if (modalne == this)
        modalne = nullptr;
    if (m_oknoModalne != modalne) {
        if (m_oknoModalne)
            m_oknoModalne->removeEventFilter(this);
        m_oknoModalne = modalne;
        if (modalne)
            modalne->installEventFilter(this);
    }
    create();
    QWindow *rodzic = modalne ? modalne->windowHandle() : nullptr;
    if (windowHandle() && windowHandle()->transientParent() != rodzic)
        windowHandle()->setTransientParent(rodzic);
}

bool OknoPomocy::event(QEvent *event)
{
    // A modal window opened while the viewer is open blocks it: the viewer moves onto it.
    if (event->type() == QEvent::WindowBlocked)
        QMetaObject::invokeMethod(this, [this] { dolaczDoOknaModalnego(); }, Qt::QueuedConnection);
    return QWidget::event(event);
}

bool OknoPomocy::eventFilter(QObject *watched, QEvent *event)
{
    // The modal window it rides on went: the viewer moves onto the next one, or onto none.
    if (watched == m_oknoModalne && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, [this] { dolaczDoOknaModalnego(); }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void OknoPomocy::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool OknoPomocy::otworzPlik(const QString &plik)
{
    const QString sciezka = QFileInfo(plik).absoluteFilePath();
    if (m_silnik && sciezka == m_plik)
        return true;
    delete m_silnik;
    m_silnik = nullptr;
    m_plik.clear();
    if (!QFileInfo(sciezka).isFile())
        return false;
    const QString przestrzen = QHelpEngineCore::namespaceName(sciezka);
    if (przestrzen.isEmpty())
        return false;
    // The engine keeps the files it knows in a collection of its own, made anew for each file.
    m_kolekcja = std::make_unique<QTemporaryDir>();
    if (!m_kolekcja->isValid())
        return false;
    auto silnik = std::make_unique<QHelpEngine>(m_kolekcja->filePath(QStringLiteral("pomoc.qhc")));
    silnik->setReadOnly(false); // the collection is written when the file is registered
    if (!silnik->setupData() || !silnik->registerDocumentation(sciezka))
        return false;
    m_silnik = silnik.release();
    m_plik = sciezka;
    m_przestrzen = przestrzen;
    m_spisGotowy = m_doStronyGlownej = false;
    // The engine reads the table of contents in a thread of its own and hands it over later;
    // it is read again here, since a reading begun before the file was registered has none.
    QHelpContentModel *spis = m_silnik->contentModel();
    connect(spis, &QHelpContentModel::contentsCreationStarted, this, [this] { m_spisGotowy = false; });
    connect(spis, &QHelpContentModel::contentsCreated, this, [this] {
        m_spisGotowy = true;
        if (std::exchange(m_doStronyGlownej, false))
            pokazStroneGlowna();
    });
    spis->createContents(QString());
    return true;
}

QUrl OknoPomocy::stronaGlowna() const
{
    // The help file's main page is the page of the first section of its table of contents;
    // a file without a table of contents has none, and the topic first asked for stands in.
    QHelpContentModel *spis = m_silnik ? m_silnik->contentModel() : nullptr;
    if (spis && spis->rowCount() > 0)
        if (const QHelpContentItem *korzen = spis->contentItemAt(spis->index(0, 0)); korzen && korzen->url().isValid())
            return korzen->url();
    return m_adresPoczatku;
}

void OknoPomocy::pokazStroneGlowna()
{
    if (!m_silnik)
        return;
    if (!m_spisGotowy) {
        m_doStronyGlownej = true; // shown as soon as the table of contents is handed over
        return;
    }
    const QUrl adres = stronaGlowna();
    if (adres.isValid() && m_przegladarka->source() != adres)
        m_przegladarka->setSource(adres);
}

QUrl OknoPomocy::adresTematu(const QString &temat, int kontekst) const
{
    QList<QUrl> pliki = m_silnik->files(m_przestrzen, QString());
    std::sort(pliki.begin(), pliki.end(), [](const QUrl &a, const QUrl &b) { return a.path() < b.path(); });
    if (!temat.isEmpty()) {
        for (const QUrl &u : pliki)
            if (u.path().endsWith(temat))
                return u;
    } else {
        const QList<QHelpLink> linki = m_silnik->documentsForIdentifier(QString::number(kontekst));
        if (!linki.isEmpty())
            return linki.first().url;
    }
    // No topic for the request: no page, rather than another window's.
    return {};
}

void OknoPomocy::otworzLacze(const QUrl &lacze)
{
    const QUrl adres = m_przegladarka->source().resolved(lacze);
    if (adres.scheme() == QLatin1String("qthelp")) {
        if (adres.path() == m_przegladarka->source().path() && adres.hasFragment())
            m_przegladarka->scrollToAnchor(adres.fragment());
        else
            m_przegladarka->setSource(adres);
    } else {
        Dialogs::openFile(adres.toString());
    }
}

void OknoPomocy::umiesc()
{
    // Never placed yet: centred on the screen the user works on.
    if (!testAttribute(Qt::WA_Moved)) {
        const QWidget *aktywne = QApplication::activeWindow();
        wysrodkujNaEkranie(this, aktywne && aktywne != this ? aktywne->screen() : nullptr);
    }
    umiescNaEkranie(this);
}

OknoPomocy::Wynik OknoPomocy::pokaz(const QString &sciezka, int kontekst)
{
    QString s = sciezka;
    for (const QString &prefiks : {QStringLiteral("mk:@MSITStore:"), QStringLiteral("ms-its:")})
        if (s.startsWith(prefiks, Qt::CaseInsensitive))
            s = s.mid(prefiks.size());
    s = s.section(QLatin1Char('>'), 0, 0);
    const QString plik = s.section(QStringLiteral("::"), 0, 0);
    const QString temat = s.contains(QStringLiteral("::")) ? s.section(QStringLiteral("::"), 1) : QString();

    const bool nowe = !okno();
    if (nowe)
        okno() = new OknoPomocy;
    OknoPomocy *o = okno();
    if (!o->otworzPlik(plik)) {
        if (nowe)
            delete o;
        return BrakPliku;
    }
    const QUrl adres = o->adresTematu(temat, kontekst);
    if (adres.isEmpty()) {
        if (nowe)
            delete o;
        return BrakTematu;
    }
    o->m_adresPoczatku = adres;
    o->m_przegladarka->setSource(adres);
    o->dolaczDoOknaModalnego();
    o->umiesc();
    o->show();
    o->raise();
    o->activateWindow();
    return Pokazany;
}

} // namespace brym::hh
