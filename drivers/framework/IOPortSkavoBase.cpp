/*
 * Adds the packet protocol to the serial port. StartReader restarts the reader thread with either
 * the family's watcher or the plain reader. InitCommWatchParam hands that watcher the packet info
 * and the acknowledge object, which is made on the first packet-mode start and deleted by Close
 * after the thread ends.
 */
#include "drivers/framework/IOPortSkavoBase.h"

CIOPortSkavoBase::~CIOPortSkavoBase() {
    // The reader must be gone before the acknowledge object it uses.
    CIOPortSkavoBase::Close();
}

BOOL CIOPortSkavoBase::Close() {
    BOOL result = CSerialIOPort::Close();
    delete m_pAckNak;
    m_pAckNak = nullptr;
    return result;
}

CCommWatchParam* CIOPortSkavoBase::CreateCommWatchParam() {
    return new CCommWatchParamSkavo;
}

void CIOPortSkavoBase::InitCommWatchParam(CCommWatchParam* param) {
    CSerialIOPort::InitCommWatchParam(param);
    if (auto* skavo = dynamic_cast<CCommWatchParamSkavo*>(param)) {
        skavo->m_pPacketInfo = m_PacketInfo;
        skavo->m_pAckNak = m_pAckNak;
    }
}

BOOL CIOPortSkavoBase::StartReader(BOOL packetMode) {
    if (!IsOpen())
        return FALSE;
    // The old reader is ended and stale input dropped before a new thread starts.
    Abort();
    Purge();
    if (packetMode && m_pAckNak == nullptr)
        m_pAckNak = CreateFirmCmd();
    COMMWATCHPROC proc = packetMode ? GetWatchThreadProc() : &CSerialIOPort::PlainReaderProc;
    if (proc == nullptr || !StartReaderThread(proc)) {
        FailOpen();
        return FALSE;
    }
    GetLine().SetDtr(TRUE);
    return TRUE;
}

BOOL CIOPortSkavoBase::SetPacketInfo(const int info[3]) {
    if (info == nullptr)
        return FALSE;
    for (int i = 0; i < 3; ++i)
        m_PacketInfo[i] = info[i];
    BOOL wasOpen = IsOpen();
    if (wasOpen)
        Close();
    tagIOPORT_SETTINGS settings;
    GetState(&settings);
    settings.nBaudRate = m_PacketInfo[2];
    SetState(&settings);
    // A port that was closed stays closed, and that counts as success.
    return !wasOpen || Open();
}

unsigned CIOPortSkavoBase::ReadDword() {
    unsigned value = 0;
    for (int shift = 0; shift < 32;) {
        int byte = ReadByte();
        if (byte < 0)
            continue;
        // Bytes fill from the low end: 01 02 03 04 gives 0x04030201.
        value |= static_cast<unsigned>(byte) << shift;
        shift += 8;
    }
    return value;
}
