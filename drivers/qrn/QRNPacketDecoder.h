// The packets of one scan pass, checked and turned into FIFO records: the
// first good packet fixes the byte order and sample width and carries the
// header; every good packet's samples become points until the pass is
// complete.
#pragma once

#include "drivers/qrn/QRNPassPoints.h"

#include <memory>
#include <vector>

class CQRNPacketDecoder {
public:
    // packetSize must pass IsValidQRNPacketSize.
    explicit CQRNPacketDecoder(int packetSize);

    int GetPacketSize() const { return m_nPacketSize; }

    // TRUE when the packet's check is good. Before the first good packet the
    // packet itself must declare a valid format, else it is not good.
    bool Check(const BYTE* packet) const;
    // Decodes a packet whose check is good, appending its records (the pass
    // header with the first packet, the points, the pass end when the pass
    // is complete). FALSE when the first packet's header describes no pass
    // the reader can follow; nothing is appended then.
    bool Decode(const BYTE* packet, std::vector<uint32_t>& words);
    bool IsComplete() const { return m_pPoints && m_pPoints->IsComplete(); }

private:
    int m_nPacketSize;
    bool m_bHaveFormat = false;
    CQRNPacketFormat m_Format;
    std::unique_ptr<CQRNPassPoints> m_pPoints;
};
