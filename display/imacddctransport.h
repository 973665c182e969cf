#pragma once
// One way to carry DDC/CI brightness requests (VCP 0x10) to an external monitor.

class IMacDDCTransport {
public:
    virtual ~IMacDDCTransport();

    virtual const char* id() const = 0;
    // Reads the monitor's current and maximum brightness values; they mean something only
    // when the answer is true.
    virtual bool probeBrightness(unsigned displayId, unsigned& current, unsigned& maximum) = 0;
    virtual bool writeBrightness(unsigned displayId, unsigned value) = 0;

protected:
    IMacDDCTransport() = default;
    IMacDDCTransport(const IMacDDCTransport&) = delete;
    IMacDDCTransport& operator=(const IMacDDCTransport&) = delete;
};
