// Members every entity class of the host declares for its filing: the two
// directions of the binary filing run one private field list.
#pragma once

#define KODB_DECLARE_FILING()                                                                                \
public:                                                                                                      \
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;                                             \
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;                                      \
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;                                      \
                                                                                                             \
private:                                                                                                     \
    template <class Io> void fileFields(Io& io);                                                             \
    friend struct kohost::KoDbPlainCopy;                                                                     \
                                                                                                             \
public:
