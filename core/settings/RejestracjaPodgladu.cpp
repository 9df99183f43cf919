/*
 * Holds one installable registration function; running it does nothing while none, or an empty
 * one, is installed.
 */
#include "core/settings/RejestracjaPodgladu.h"

namespace brym {

namespace {
std::function<void()> &rejestracja()
{
    static std::function<void()> funkcja;
    return funkcja;
}
} // namespace

void ustawRejestracjePodgladu(std::function<void()> funkcja)
{
    rejestracja() = std::move(funkcja);
}

void ZarejestrujKlasePodgladu()
{
    if (rejestracja())
        rejestracja()();
}

} // namespace brym
