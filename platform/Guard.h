#pragma once
// The one guard every handler of every window runs in. A failure coming out of a handler
// is shown to the user and goes no further, so the window stays usable: a busy server (a
// lock conflict, SQLCODE -913) as the busy-server message, another database error with the
// engine's text, anything else with what it says. Owner objects of the handler (locks,
// sessions, transactions, temporary tables) have released what they held by then.
//
//   connect(button, &QPushButton::clicked, this, brym::guarded(this, &Okno::bOkClick));
//   connect(list, &QListWidget::currentRowChanged, this, brym::guarded([this](int row) { ... }));

#include <QSqlError>
#include <QString>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace brym {

class SqlFailure;

// The busy-server message.
QString serverBusyText();
// Whether the error is the engine's lock conflict (native code -913).
bool isServerBusy(const QSqlError &error);
// Shows the busy-server message when the error is the lock conflict; returns whether it was.
bool reportServerBusy(const QSqlError &error);

// Shows the failure held by the exception pointer as the guard does.
void showFailure(std::exception_ptr failure) noexcept;

// Runs body; a failure is shown and the result is false. Never throws.
bool runGuarded(const std::function<void()> &body) noexcept;

namespace detail {

template <typename F, typename Args, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>)
{
    return std::is_invocable_v<F &, std::tuple_element_t<I, Args>...>;
}

// Calls f with as many of the leading arguments as it takes (as a connected slot is).
template <std::size_t N, typename F, typename Args>
void callWithFirst(F &f, Args &args)
{
    if constexpr (takesFirst<F, Args>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(f, std::forward<std::tuple_element_t<I, Args>>(std::get<I>(args))...);
        }(std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the handler cannot be called with the signal's arguments");
        if constexpr (N > 0)
            callWithFirst<N - 1>(f, args);
    }
}

} // namespace detail

// A handler for connect(): runs f inside the guard. f gets as many of the signal's leading
// arguments as it takes; what it returns is dropped.
template <typename F>
auto guarded(F f)
{
    return [f = std::move(f)](auto &&...args) mutable {
        runGuarded([&] {
            auto argumenty = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
            detail::callWithFirst<sizeof...(args)>(f, argumenty);
        });
    };
}

// The same for a handler method of a window (or of one of its bases, QDialog::accept).
template <typename O, typename T, typename R, typename... A>
    requires std::is_base_of_v<T, O>
auto guarded(O *object, R (T::*method)(A...))
{
    return guarded([object, method](A... args) { (object->*method)(std::forward<A>(args)...); });
}

} // namespace brym
