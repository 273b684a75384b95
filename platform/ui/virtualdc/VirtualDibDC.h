// CVirtualDibDC: a memory device context drawing into a DIB section, whose
// bottom-up rows can be sent to any device (a printer included) with the
// DIB transfer calls.
#pragma once

#include "platform/ui/gdi/BitmapInfo.h"
#include "platform/ui/virtualdc/VirtualDC.h"

#include <memory>
#include <vector>

class CVirtualDibDC : public CVirtualDC {
public:
    CVirtualDibDC() = default;
    ~CVirtualDibDC() override;

    // Builds the header (and colour table for depths up to 8 bits) and creates
    // the DIB section; null when the system refuses the format.
    CBitmap* CreateDIB(int width, int height, CDC* reference, int bits);
    // 24 bits first, else the reference's depth (16 and 32 becoming 24);
    // 0 when no DIB could be made.
    BOOL Create(CDC* reference, const RECT* rect) override;
    void Destroy() override;
    // Sends the whole DIB 1:1 to the rectangle's top-left (the own rectangle
    // when null); 0 when there is no DIB.
    BOOL BlitTo(CDC* target, const RECT* rect, DWORD rop) override;

    const BITMAPINFO* GetInfo() const {
        return m_header.empty() ? nullptr : reinterpret_cast<const BITMAPINFO*>(m_header.data());
    }
    void* GetBits() const { return m_pBits; }

private:
    void FillColourTable(int bits);
    void DeleteDIB();

    std::unique_ptr<CBitmap> m_pDib;
    std::vector<DWORD> m_header; // BITMAPINFOHEADER + colour table, dword aligned
    void* m_pBits = nullptr;
};
