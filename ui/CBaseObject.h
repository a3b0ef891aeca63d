// Reference counting shared by views and bitmaps. A new object holds one reference, owned by
// its creator; whoever keeps a pointer calls remember(), and forget() deletes at zero.
#pragma once

class CBaseObject {
public:
    CBaseObject() = default;
    virtual ~CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;

    void remember() { ++referenceCount; }
    void forget() {
        if (--referenceCount == 0) delete this;
    }
    int getNbReference() const { return referenceCount; }

private:
    int referenceCount = 1;
};
