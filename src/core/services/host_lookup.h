#pragma once

#include <QHostInfo>
#include <QObject>
#include <QString>

#include <functional>

namespace tav {

// A host-name look-up, answered later through `done` with whether an address was found.
class HostLookup {
public:
    virtual ~HostLookup() = default;
    // Returns an identifier for abort().
    virtual int lookup(const QString& host, std::function<void(bool found)> done) = 0;
    // The answer is no longer wanted; `done` is then not called.
    virtual void abort(int id) = 0;
};

// The system's name resolver, any address family. Answers stop when this object is destroyed.
class SystemHostLookup final : public QObject, public HostLookup {
    Q_OBJECT
public:
    using QObject::QObject;
    int lookup(const QString& host, std::function<void(bool found)> done) override;
    void abort(int id) override;
};

// At least one address, the first of which is a real one; any error counts as none.
bool lookupFoundAddress(const QHostInfo& info);

}  // namespace tav
