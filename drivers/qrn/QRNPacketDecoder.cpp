/*
 * Checks and decodes one pass's packets. The first packet whose format reads and whose header
 * counts fix the byte order and sample width, builds the pass points and appends the pass header.
 * Every later packet is checked and decoded with that cached format.
 */
#include "drivers/qrn/QRNPacketDecoder.h"

CQRNPacketDecoder::CQRNPacketDecoder(int packetSize) : m_nPacketSize(packetSize) {}

bool CQRNPacketDecoder::Check(const BYTE* packet) const {
    // Check is const, so it works on a copy. A check before the first decode never fixes the
    // format, and once the format is known the packet's own declaration is not read.
    CQRNPacketFormat format = m_Format;
    if (!m_bHaveFormat && !ReadPacketFormat(packet, m_nPacketSize, format))
        return false;
    return IsPacketCheckGood(packet, m_nPacketSize, format);
}

bool CQRNPacketDecoder::Decode(const BYTE* packet, std::vector<uint32_t>& words) {
    int at = 0;
    if (!m_bHaveFormat) {
        CQRNPacketFormat format;
        CQRNPassCounts counts;
        if (!ReadPacketFormat(packet, m_nPacketSize, format))
            return false;
        const CQRNPassHeader header = ReadPassHeader(packet, format);
        if (!CountPassPoints(header, counts))
            return false;
        m_Format = format;
        m_bHaveFormat = true;
        m_pPoints = std::make_unique<CQRNPassPoints>(header, counts, format.NoMeasurement());
        m_pPoints->AppendPassHeader(words);
        // In the first packet, samples begin after the header.
        at = QRN_HEADER_SIZE;
    }
    const int end = m_nPacketSize - QRN_CHECK_SIZE;
    // Samples are read whole up to the check bytes at the end; a partial sample before them is
    // skipped. The loop stops at completion, so samples after the pass end are dropped here.
    for (; at + m_Format.nWidth <= end && !m_pPoints->IsComplete(); at += m_Format.nWidth)
        m_pPoints->TakeSample(m_Format.ReadSample(packet + at), words);
    return true;
}
