#pragma once
// need(p): p itself when it is not null. A null pointer fails the running test with an
// exception GoogleTest reports, instead of crashing the whole test program at the
// dereference:  need(form->findChild<QCheckBox *>("cbFiltr"))->setChecked(true);

#include <memory>
#include <stdexcept>

namespace brym::test {

template <class T>
T *need(T *p)
{
    if (!p)
        throw std::runtime_error("a pointer the test goes on to use is null");
    return p;
}

template <class T>
std::unique_ptr<T> need(std::unique_ptr<T> p)
{
    need(p.get());
    return p;
}

} // namespace brym::test
