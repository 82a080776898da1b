/*
 * Expands one column-list macro into the typed row, partial-row and table classes of a table,
 * stamping out every per-field piece of code from the same list. The list is applied once for each
 * piece with a different X macro: enumerators, ColumnDef entries, fields, reads, text, JSON,
 * equality, hash and column-map entries. Each expansion walks the list in declared order, so a
 * field's enumerator is also its index in the ColumnDefs array, its position in the Data aggregate
 * and its place in every column map.
 */
#pragma once

// Generates the per-table code from one declaration: a column list macro whose entries are
//   X(field, "sql_name", Kind, NotNull|Nullable|NotNullSecret|NullableSecret, default)
// where Kind is Text, Integer, Real, Boolean or DateTime and default is noDefault(), defaultText("..."),
// defaultInt(n), defaultReal(x), defaultBool(b) or defaultNow().
//
// TAV_SQL_DECLARE_TABLE(Name, "sql_name", LIST) declares, in the current namespace:
//   Name##Data       a complete row as a select returns it (read, text form, JSON, equality, hash)
//   Name##Companion  a partial row: every field present or absent (column map, text form, equality, hash)
//   Name##Table      the table description, with one typed column member per field
// TAV_SQL_DEFINE_TABLE(Name, "sql_name", LIST) defines their out-of-line members (in one .cpp file, which
// also includes "platform/sql/field_json.h").

#include "platform/sql/column.h"
#include "platform/sql/column_def.h"
#include "platform/sql/field_codec.h"
#include "platform/sql/table_info.h"
#include "platform/sql/value.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The field type of a column: the kind's type, in its nullable form when the tag's nullable member
// is true, which is the form readField fills with std::nullopt.
#define TAV_SQL_FIELD_T(kind, nul) ::tav::sql::FieldType<::tav::sql::Kind::kind, ::tav::sql::nul.nullable>
// The kind's plain type with nullability ignored, so nullable and not-null columns of one kind get
// the same Column type.
#define TAV_SQL_BASE_T(kind) ::tav::sql::KindType<::tav::sql::Kind::kind>::type

// Each field becomes an enumerator in list order, starting at 0, and Count comes after them; a
// list (id, name, born) gives id=0, name=1, born=2 and Count=3, so Cols::field indexes the field's
// ColumnDef.
#define TAV_SQL_X_ENUM(field, sqlname, kind, nul, def) field,
// One ColumnDef per field, in list order, with the field name stringized; the default expression
// is qualified with ::tav::sql and must be usable in the constexpr array.
#define TAV_SQL_X_DEF(field, sqlname, kind, nul, def) \
    ::tav::sql::ColumnDef{                            \
        sqlname, #field, ::tav::sql::Kind::kind, ::tav::sql::nul.nullable, ::tav::sql::def, ::tav::sql::nul.secret},
// Data members are declared in list order, which Data::read relies on because it fills them from a
// braced list of reads in that same order.
#define TAV_SQL_X_DATA_FIELD(field, sqlname, kind, nul, def) TAV_SQL_FIELD_T(kind, nul) field;
// Value records presence apart from nullability, so a present NULL adds a map entry while an
// absent field adds none.
#define TAV_SQL_X_COMPANION_FIELD(field, sqlname, kind, nul, def) ::tav::sql::Value<TAV_SQL_FIELD_T(kind, nul)> field;
#define TAV_SQL_X_TABLE_COLUMN(field, sqlname, kind, nul, def) ::tav::sql::Column<TAV_SQL_BASE_T(kind)> field;
// The leading comma chains each member after the TableInfo base initializer; the base is already
// built, so the alias is set, and the virtual tableName call resolves to this class.
#define TAV_SQL_X_TABLE_INIT(field, sqlname, kind, nul, def) , field(&kDefs[Cols::field], aliasedName())
// Addresses of this table's own members, so the list from columns() is valid only as long as the
// table object lives.
#define TAV_SQL_X_COLUMN_PTR(field, sqlname, kind, nul, def) &field,
// One read for each element of the braced list that builds Data; a braced list is evaluated left
// to right, so the first failing column in list order throws.
#define TAV_SQL_X_READ(field, sqlname, kind, nul, def) \
    ::tav::sql::readField<::tav::sql::Kind::kind, ::tav::sql::nul.nullable>(row, Cols::field, kDefs[Cols::field]),
// Secret columns print through secretText, showing only null or a mask; both branches of the
// condition must yield a QString.
#define TAV_SQL_X_TEXT(field, sqlname, kind, nul, def) \
    form.add(#field, ::tav::sql::nul.secret ? ::tav::sql::secretText(field) : ::tav::sql::fieldText(field));
// The same for partial rows, where each entry shows as Value(...) or Value.absent().
#define TAV_SQL_X_ENTRY_TEXT(field, sqlname, kind, nul, def) \
    form.add(#field, ::tav::sql::nul.secret ? ::tav::sql::secretEntryText(field) : ::tav::sql::entryText(field));
// JSON keys are the C++ field names, not the SQL names; Json is an ordered_json, so the keys keep
// list order.
#define TAV_SQL_X_JSON(field, sqlname, kind, nul, def) json[#field] = ::tav::sql::fieldJson(field);
// Begins with &&, so the expansion follows a literal true, as in (true && fieldEquals(a, o.a) &&
// ...), and stops at the first field that differs.
#define TAV_SQL_X_EQUALS(field, sqlname, kind, nul, def) &&::tav::sql::fieldEquals(field, o.field)
// Folds the field hashes in list order, so reordering the list changes every hash.
#define TAV_SQL_X_HASH(field, sqlname, kind, nul, def) h = ::tav::sql::hashCombine(h, ::tav::sql::fieldHash(field));
// Only present fields add an entry, in list order, which is table order; columnValue can throw
// ValueError naming the field for an invalid date, so building the map can fail.
#define TAV_SQL_X_MAP(field, sqlname, kind, nul, def) \
    if (field.present())                              \
        map.emplace_back(&kDefs[Cols::field], ::tav::sql::columnValue(field.value(), kDefs[Cols::field]));

// Declares the column enum, the shared ColumnDef array and the three classes for one list. The
// array is an inline variable, so every unit sees one array, and the ColumnDef pointers kept in
// column maps compare equal across units. Companion equality and hash go through toColumns, which
// never maps rowid, so rowid plays no part in them. validate builds the column map first, so an
// invalid date throws ValueError rather than appearing as a failure.
#define TAV_SQL_DECLARE_TABLE(Name, SQLNAME, LIST)                                                             \
    struct Name##Columns {                                                                                     \
        enum Index : int { LIST(TAV_SQL_X_ENUM) Count };                                                       \
    };                                                                                                         \
    inline constexpr ::tav::sql::ColumnDef Name##ColumnDefs[] = {LIST(TAV_SQL_X_DEF)};                         \
                                                                                                               \
    struct Name##Data {                                                                                        \
        LIST(TAV_SQL_X_DATA_FIELD)                                                                             \
        /* Builds the record from one result row; throws ReadError at the first bad column. */                 \
        static Name##Data read(const ::tav::sql::RowValues& row);                                              \
        QString toString() const;                                                                              \
        ::tav::sql::Json toJson() const;                                                                       \
        bool operator==(const Name##Data& o) const;                                                            \
        std::size_t hash() const;                                                                              \
    };                                                                                                         \
                                                                                                               \
    struct Name##Companion {                                                                                   \
        LIST(TAV_SQL_X_COMPANION_FIELD)                                                                        \
        ::tav::sql::Value<qint64> rowid;                                                                       \
        /* The present columns in table order, with the values to bind; never rowid. */                        \
        ::tav::sql::ColumnMap toColumns() const;                                                               \
        QString toString() const;                                                                              \
        bool operator==(const Name##Companion& o) const { return toColumns() == o.toColumns(); }               \
        std::size_t hash() const { return ::tav::sql::hashColumnMap(toColumns()); }                            \
    };                                                                                                         \
                                                                                                               \
    class Name##Table final : public ::tav::sql::TableInfo {                                                   \
    public:                                                                                                    \
        using Data = Name##Data;                                                                               \
        using Companion = Name##Companion;                                                                     \
        explicit Name##Table(const ::tav::sql::DatabaseBase* db, std::optional<QString> alias = std::nullopt); \
        LIST(TAV_SQL_X_TABLE_COLUMN)                                                                           \
        QString tableName() const override { return QStringLiteral(SQLNAME); }                                 \
        std::span<const ::tav::sql::ColumnDef> columnDefs() const override { return Name##ColumnDefs; }        \
        std::vector<const ::tav::sql::ColumnBase*> columns() const override;                                   \
        std::unique_ptr<::tav::sql::TableInfo> createAlias(const QString& alias) const override;               \
        ::tav::sql::ValidationResult validate(const Companion& row, bool isInserting = false) const {          \
            return validateColumns(row.toColumns(), isInserting);                                              \
        }                                                                                                      \
        /* Reads a result row given as names and values; keys are "prefix.column" or bare names. */            \
        Data map(const ::tav::sql::ResultRow& row, const std::optional<QString>& prefix = std::nullopt) const; \
                                                                                                               \
    private:                                                                                                   \
        using Cols = Name##Columns;                                                                            \
        static constexpr const auto& kDefs = Name##ColumnDefs;                                                 \
    };

// Defines the out-of-line members and needs field_json.h for fieldJson. toColumns reserves room
// for every column, the size of a full partial row. Companion::toString adds rowid after the list
// fields. createAlias builds a fresh table of the same class on the same database. map finds each
// column's position among the result names, then reads through raw pointers into the row and the
// index vector, which both live until read returns; read errors name the table by tableName, not
// by its alias.
#define TAV_SQL_DEFINE_TABLE(Name, SQLNAME, LIST)                                                               \
    Name##Data Name##Data::read(const ::tav::sql::RowValues& row) {                                             \
        using Cols = Name##Columns;                                                                             \
        constexpr const auto& kDefs = Name##ColumnDefs;                                                         \
        return Name##Data{LIST(TAV_SQL_X_READ)};                                                                \
    }                                                                                                           \
    QString Name##Data::toString() const {                                                                      \
        ::tav::sql::TextForm form(#Name "Data");                                                                \
        LIST(TAV_SQL_X_TEXT)                                                                                    \
        return form.finish();                                                                                   \
    }                                                                                                           \
    ::tav::sql::Json Name##Data::toJson() const {                                                               \
        ::tav::sql::Json json = ::tav::sql::Json::object();                                                     \
        LIST(TAV_SQL_X_JSON)                                                                                    \
        return json;                                                                                            \
    }                                                                                                           \
    bool Name##Data::operator==(const Name##Data& o) const {                                                    \
        return this == &o || (true LIST(TAV_SQL_X_EQUALS));                                                     \
    }                                                                                                           \
    std::size_t Name##Data::hash() const {                                                                      \
        std::size_t h = 0x6a09e667f3bcc908ULL;                                                                  \
        LIST(TAV_SQL_X_HASH)                                                                                    \
        return h;                                                                                               \
    }                                                                                                           \
    ::tav::sql::ColumnMap Name##Companion::toColumns() const {                                                  \
        using Cols = Name##Columns;                                                                             \
        constexpr const auto& kDefs = Name##ColumnDefs;                                                         \
        ::tav::sql::ColumnMap map;                                                                              \
        map.reserve(Cols::Count);                                                                               \
        LIST(TAV_SQL_X_MAP)                                                                                     \
        return map;                                                                                             \
    }                                                                                                           \
    QString Name##Companion::toString() const {                                                                 \
        ::tav::sql::TextForm form(#Name "Companion");                                                           \
        LIST(TAV_SQL_X_ENTRY_TEXT)                                                                              \
        form.add("rowid", ::tav::sql::entryText(rowid));                                                        \
        return form.finish();                                                                                   \
    }                                                                                                           \
    Name##Table::Name##Table(const ::tav::sql::DatabaseBase* db, std::optional<QString> alias)                  \
        : ::tav::sql::TableInfo(db, std::move(alias)) LIST(TAV_SQL_X_TABLE_INIT) {}                             \
    std::vector<const ::tav::sql::ColumnBase*> Name##Table::columns() const {                                   \
        return {LIST(TAV_SQL_X_COLUMN_PTR)};                                                                    \
    }                                                                                                           \
    std::unique_ptr<::tav::sql::TableInfo> Name##Table::createAlias(const QString& alias) const {               \
        return std::make_unique<Name##Table>(database(), alias);                                                \
    }                                                                                                           \
    Name##Data Name##Table::map(const ::tav::sql::ResultRow& row, const std::optional<QString>& prefix) const { \
        const std::vector<int> index = resultIndex(row.names(), prefix);                                        \
        return Data::read({row.values().data(), index.data(), tableName()});                                    \
    }
