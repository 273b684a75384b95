// Exceptions of the ports, thrown by pointer; the catcher calls Delete.
#pragma once

class IIOPortException {
public:
    virtual void Delete() { delete this; }

protected:
    virtual ~IIOPortException() = default;
};

class CAbortIOPortException : public IIOPortException {
public:
    // Why the reading ended. USER_ABORT: the port's reader gave up on a
    // machine that stopped answering, and the user has been told.
    enum { PORT_CLOSED = 1, READ_ABORTED = 2, READ_TIMEOUT = 3, USER_ABORT = 4 };

    explicit CAbortIOPortException(int code) : m_nCode(code) {}
    int GetCode() const { return m_nCode; }

private:
    int m_nCode;
};
