#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstddef>

namespace tav {

// One value of a closed vocabulary: its declared name, the text kept in the database and the
// French label users see (nullptr for the vocabularies that are never shown to users).
template <typename E>
struct EnumEntry {
    E value;
    const char* name;
    const char* stored;
    const char* label;
};

// How a stored text is matched against the stored forms.
enum class EnumRead {
    exact,     // same text, case included, no trimming
    upperCase  // the text upper-cased first (sex letters typed in either case)
};

// Each enumeration specialises EnumTable beside its declaration with:
//   static constexpr const char* typeName;
//   static constexpr E fallback;                 // read for any text that names no value
//   static constexpr EnumRead read;
//   static constexpr std::array<EnumEntry<E>, N> entries;  // in declared order
template <typename E>
struct EnumTable;

template <typename E>
constexpr bool enumHasLabels() {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.label == nullptr) return false;
    }
    return true;
}

// The operations every enumeration offers, driven by its table; `GenderX`, `PaymentMethodX`...
// are this template (or a struct deriving from it that adds the enumeration's own lists).
template <typename E>
struct EnumX {
    // All values in declared order, the order choice lists show them in.
    static QList<E> values() {
        QList<E> list;
        list.reserve(static_cast<qsizetype>(EnumTable<E>::entries.size()));
        for (const auto& entry : EnumTable<E>::entries) list.append(entry.value);
        return list;
    }

    // Position in declared order, from 0.
    static int index(E value) { return static_cast<int>(&entryOf(value) - EnumTable<E>::entries.data()); }

    // The value's declared name ("orangeMoney").
    static QString name(E value) { return QString::fromUtf8(entryOf(value).name); }

    // Text form: the enumeration's name, "." and the value's name ("Gender.m").
    static QString toString(E value) {
        return QString::fromUtf8(EnumTable<E>::typeName) + QLatin1Char('.') + name(value);
    }

    // The form written to the database.
    static QString value(E value) { return QString::fromUtf8(entryOf(value).stored); }

    // Reads a stored text; a text that names no value (an empty one included) gives the fallback.
    static E fromValue(const QString& text) {
        const QString key = EnumTable<E>::read == EnumRead::upperCase ? text.toUpper() : text;
        for (const auto& entry : EnumTable<E>::entries) {
            if (key == QLatin1String(entry.stored)) return entry.value;
        }
        return EnumTable<E>::fallback;
    }

    // The French label.
    static QString displayName(E value) requires(enumHasLabels<E>()) { return QString::fromUtf8(entryOf(value).label); }

private:
    static const EnumEntry<E>& entryOf(E value) {
        for (const auto& entry : EnumTable<E>::entries) {
            if (entry.value == value) return entry;
        }
        // Only reachable through a value cast from an out-of-range integer.
        for (const auto& entry : EnumTable<E>::entries) {
            if (entry.value == EnumTable<E>::fallback) return entry;
        }
        return EnumTable<E>::entries.front();
    }
};

}  // namespace tav
