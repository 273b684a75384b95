// An in-process USB scanning head behind the printer-class channel: answers
// the head's vendor requests from a small model (travel, position, machine
// state, command status, queued segments) and records every request, with
// faults to inject.
#pragma once

#include "drivers/vek/Kb90Wire.h"
#include "platform/usb/UsbPrinterChannel.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CFakeKb90Head : public IUsbPrinterChannel {
public:
    struct Request {
        bool set;
        BYTE request;
        WORD value;
        std::vector<BYTE> data; // set requests: the bytes sent
    };
    // The segments one sweep reports, given the sweep's start (the position
    // before it) and its target (device units).
    using SweepModel =
        std::function<std::vector<_tagKB90LINE>(const _tagKB90POINT&, const _tagKB90POINT&)>;

    static constexpr const char* kName = "Mestiv KB-90";

    CFakeKb90Head();

    BOOL Open(LPCTSTR name) override;
    void Close() override;
    BOOL IsOpen() const override;
    BOOL VendorSet(BYTE request, WORD value, const BYTE* data, DWORD length) override;
    BOOL VendorGet(BYTE request, WORD value, BYTE* data, DWORD length, DWORD* returned) override;
    BOOL GetDeviceId(BYTE* buffer, DWORD size, DWORD* returned) override;

    // Model (device units). Set before use or under the test's control.
    void SetTravel(const _tagKB90POINT& min, const _tagKB90POINT& max,
                   const _tagKB90POINT& resolution);
    void SetPosition(const _tagKB90POINT& position);
    _tagKB90POINT GetPosition();
    void SetDeviceId(const std::string& id);
    // Segments of the next sweeps, one list per sweep; when none are left the
    // sweep model answers (no model: no segments).
    void QueueSweep(std::vector<_tagKB90LINE> segments);
    void SetSweepModel(SweepModel model);

    // Faults.
    void SetSilent(bool silent);           // every request fails
    void SetCommandBusy(bool busy);        // the command status stays busy
    void SetStuckMoving(bool stuck);       // motions never finish
    void SetStateOverride(int state);      // the state request answers this (-1: off)
    void SetShortReply(BYTE request);      // this get request answers one byte short
    void SetEchoValueWrong(bool wrong);    // the command status echoes a wrong value
    void SetSilentAfterSweeps(int sweeps); // silent from the sweep after these on
    // The next move down below z stops at z (a contact); once.
    void SetContactOnce(int z);

    // Requests seen so far, the command-status polls left out.
    std::vector<Request> Requests();
    std::vector<Request> RequestsOf(BYTE request);
    void ClearRequests();
    // Waits up to limitMs until a request of the kind was seen (since the
    // requests were cleared); true when one was.
    bool WaitForRequest(BYTE request, DWORD limitMs);
    // The sweep targets (device units) in order.
    std::vector<_tagKB90POINT> SweepTargets();
    std::vector<_tagKB90POINT> MoveTargets();

private:
    void Echo(BYTE request, WORD value, DWORD length);

    mutable std::mutex m_mutex;
    std::condition_variable m_requested; // a request was recorded
    bool m_bOpen = false;
    std::string m_deviceId;
    _tagKB90POINT m_min{}, m_max{}, m_resolution{}, m_position{};
    int m_state = KB90_STATE_FINISHED;
    BYTE m_echo[6] = {};
    std::deque<_tagKB90LINE> m_segments;
    std::deque<std::vector<_tagKB90LINE>> m_sweeps;
    SweepModel m_model;
    std::vector<Request> m_requests;
    bool m_bSilent = false;
    bool m_bCommandBusy = false;
    bool m_bStuck = false;
    int m_stateOverride = -1;
    int m_shortReply = -1;
    bool m_bEchoWrong = false;
    int m_sweepsLeft = -1;
    int m_contactZ = -1;
};
