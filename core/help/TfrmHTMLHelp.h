#pragma once
// The hidden resident window that holds the help layer for the program's help file
// "rudivuvez.ida": created at start-up, it installs the help hook; destroyed at exit, it
// closes every help window.

#include <QDialog>
#include <memory>

namespace brym { class THookHelpSystem; }

class TfrmHTMLHelp : public QDialog {
    Q_OBJECT
public:
    static constexpr const char *kPlikPomocy = "rudivuvez.ida";

    // The help file: the one in the program's folder (BRYM_HOME), else the one the build
    // made beside the executable.
    static QString plikPomocy();

    explicit TfrmHTMLHelp(QWidget *parent = nullptr);
    ~TfrmHTMLHelp() override;

    brym::THookHelpSystem *hook() const { return m_hook.get(); }

private:
    std::unique_ptr<brym::THookHelpSystem> m_hook;
};

extern TfrmHTMLHelp *frmHTMLHelp;
