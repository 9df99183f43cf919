/*
 * Gives each test program its own temporary folder tree before main runs, and points BRYM_HOME,
 * HOME and the XDG variables into it. A file-scope constant calls folder() during static
 * initialisation, which builds the function-local FolderWlasny. Its destructor removes the whole
 * tree when the program exits.
 */
#include "support/FolderTestu.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace brym::test {

namespace {

// Made before main (a static of this file, which every test program links as an object of its
// own), so that nothing the tests start reads the real folders first.
class FolderWlasny {
public:
    FolderWlasny()
    {
        const char *tmp = std::getenv("TMPDIR");
        // With TMPDIR unset or empty, the pattern is "/tmp/brym-test-XXXXXX", and mkdtemp replaces
        // the Xs in the buffer.
        std::string wzor = std::string(tmp && *tmp ? tmp : "/tmp") + "/brym-test-XXXXXX";
        std::vector<char> bufor(wzor.begin(), wzor.end());
        bufor.push_back('\0');
        if (!mkdtemp(bufor.data())) {
            std::perror("brym test: mkdtemp");
            std::abort();
        }
        m_folder = bufor.data();
        const char *program = std::getenv("BRYM_HOME");
        // A BRYM_HOME the caller already set is kept and not created. Only an unset or empty one
        // gets the "program" subfolder.
        m_program = program && *program ? program : utworz("program");
        ::setenv("BRYM_HOME", m_program.c_str(), 1);
        const std::string dom = utworz("dom");
        ::setenv("HOME", dom.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", utworz("dom/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", utworz("dom/.local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", utworz("dom/.cache").c_str(), 1);
    }
    ~FolderWlasny()
    {
        std::error_code blad;
        std::filesystem::remove_all(m_folder, blad);
    }
    const std::string &program() const { return m_program; }

private:
    // Errors from creating the folder are ignored. The path is returned either way.
    std::string utworz(const char *podfolder)
    {
        const std::string sciezka = m_folder + "/" + podfolder;
        std::error_code blad;
        std::filesystem::create_directories(sciezka, blad);
        return sciezka;
    }

    std::string m_folder;
    std::string m_program;
};

FolderWlasny &folder()
{
    static FolderWlasny f;
    return f;
}

// The comma operator forces folder() to run at load time.
[[maybe_unused]] const bool zalozony = (folder(), true);

} // namespace

QByteArray folderProgramuTestu()
{
    return QByteArray::fromStdString(folder().program());
}

void przywrocFolderProgramu()
{
    ::setenv("BRYM_HOME", folder().program().c_str(), 1);
}

} // namespace brym::test
