#pragma once
// I2C to external monitors, two ways: the I2C buses of the framebuffer services ("IOFramebuffer"
// entries of the I/O registry) and the AV services of the display coprocessor
// ("DCPAVServiceProxy" entries), whose four functions the program finds at run time in the
// IOKit library (see frameworks_exports.cpp). Thread-safe.
//
// Simulated monitors hang on a display: they answer DDC/CI Get and Set VCP Feature requests
// byte for byte and hand out their EDID. A framebuffer service is a display's I/O service (or
// another entry describing the display); its buses each lead to a monitor or to nothing.
//
// Everything handed out (iterators, registry references, AV services, data objects, bus
// interfaces) is given back with release(); an open bus connection with closeInterface().

#include "displays.h"

#include <QByteArray>
#include <QVariant>
#include <optional>

namespace sysapi::i2c {

// A registry entry, an iterator, an AV service, a data object, a bus interface or an open
// connection. 0: none. Framebuffer entries share the numbers of the displays' I/O services.
using Object = quint64;

// Results: 0 is success.
enum Result : int {
    Success = 0,
    Failure = 3000,      // the device refused or did not answer
    NoDevice = 3001,     // nothing at that address
    Timeout = 3002,
    BadArgument = 3003,
};

constexpr const char* kFramebufferClass = "IOFramebuffer";
constexpr const char* kAvServiceClass = "DCPAVServiceProxy";
constexpr const char* kLocationKey = "Location";

// The I/O registry. matchingServices makes an iterator over the entries of a class;
// iteratorNext hands out a reference to the next entry (0 at the end).
int matchingServices(const char* className, Object* iterator);
Object iteratorNext(Object iterator);
// A property of a registry entry; nullopt when it has none.
std::optional<QVariant> registryProperty(Object entry, const char* key);
// Takes one more reference to a registry entry (given back with release()).
void retain(Object entry);
// Gives back an object or a registry reference handed out here.
void release(Object object);
// The bytes of a data object.
QByteArray dataBytes(Object data);

// The framebuffer I2C interface.
enum TransactionType : quint32 {
    NoTransaction = 0,
    SimpleTransaction = 1,
    DdcReplyTransaction = 2,
};
struct Request {
    quint32 sendTransactionType = NoTransaction;
    quint32 replyTransactionType = NoTransaction;
    quint32 sendAddress = 0;       // 8-bit write address of the device
    quint32 replyAddress = 0;      // 8-bit read address
    quint32 replySubAddress = 0;
    quint64 minReplyDelay = 0;     // recorded only
    quint32 commFlags = 0;
    const quint8* sendBuffer = nullptr;
    quint32 sendBytes = 0;
    quint8* replyBuffer = nullptr;
    quint32 replyBytes = 0;        // asked for; on return, the bytes received
    int result = Success;          // the transaction's own result
};
int busCount(displays::ServiceHandle framebuffer, quint32* count);
int copyBusInterface(displays::ServiceHandle framebuffer, quint32 bus, Object* interface);
int openInterface(Object interface, quint32 options, Object* connection);
// Success when the request was carried out; its outcome on the bus is request->result.
int sendRequest(Object connection, quint32 options, Request* request);
int closeInterface(Object connection);

// The AV-service functions the IOKit library exports.
Object exportedAvServiceCreateWithService(const void* allocator, Object entry);
int exportedAvServiceCopyEdid(Object avService, Object* data);
int exportedAvServiceWriteI2C(Object avService, quint32 chipAddress, quint32 dataAddress, const quint8* bytes,
                              quint32 count);
int exportedAvServiceReadI2C(Object avService, quint32 chipAddress, quint32 offset, quint8* buffer, quint32 count);

// One transaction as the bus saw it, kept for tests.
struct Transaction {
    enum Kind { AvWrite, AvRead, BusRequest };
    quint64 seq = 0;                 // when it ended
    quint64 startSeq = 0;            // when it began (before any wait), on the same count
    Kind kind = AvWrite;
    int monitor = 0;                 // the monitor reached, 0 for none
    Object service = 0;              // the AV service's entry or the framebuffer
    int bus = -1;                    // framebuffer bus; -1 on the AV path
    quint32 address = 0;             // AV: chip address; bus: send address
    quint32 subAddress = 0;          // AV: data address or offset; bus: reply address
    QByteArray sent;                 // bytes as the caller passed them
    QByteArray received;             // bytes handed back
    Request request;                 // bus requests: the fields as sent (buffers cleared)
    int result = Success;
    Qt::HANDLE thread = nullptr;
    qint64 timeMs = 0;               // sysapi clock
};

} // namespace sysapi::i2c
