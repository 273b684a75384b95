/* A meshing library for the hand-over's tests. GetDLLVersion counts its calls
 * since the library was loaded, so a test sees whether the library was freed
 * in between. The build leaves GetPolyMesh out, or makes it write a mesh file
 * of one triangle whose last corner points past the vertex list or, with
 * FAKE_VALID_MESH, at its last vertex. */
#include <stdio.h>

#define FAKE_EXPORT __attribute__((visibility("default")))

static int g_nVersionCalls = 0;

FAKE_EXPORT int GetDLLVersion(void) {
    return ++g_nVersionCalls;
}

FAKE_EXPORT int Load(const char* pszPath) {
    return pszPath != NULL;
}

#ifndef FAKE_OMIT_GetPolyMesh
static void WriteInt32(FILE* file, int value) {
    const unsigned char bytes[4] = {(unsigned char)value, (unsigned char)(value >> 8),
                                    (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
    fwrite(bytes, 1, 4, file);
}

FAKE_EXPORT int GetPolyMesh(const char* pszPath, const void* pParam) {
    FILE* file = fopen(pszPath, "wb");
    const unsigned char zeroDouble[8] = {0};
    int i;
    (void)pParam;
    if (file == NULL)
        return 0;
    WriteInt32(file, 3);
    for (i = 0; i < 9; ++i)
        fwrite(zeroDouble, 1, 8, file);
    WriteInt32(file, 1);
    WriteInt32(file, 3);
    WriteInt32(file, 0);
    WriteInt32(file, 1);
#ifdef FAKE_VALID_MESH
    WriteInt32(file, 2);
#else
    WriteInt32(file, 7);
#endif
    fclose(file);
    return 1;
}
#endif

FAKE_EXPORT int Test(int nFlag, const char* pszPath) {
    (void)nFlag;
    (void)pszPath;
    return 0;
}
