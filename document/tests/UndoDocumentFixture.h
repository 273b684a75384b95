// A document with a recording view and host, its undo files in a private
// temporary folder, for the tests of the document's undo steps and edits.
#pragma once

#include "SkavoDocTestSupport.h"
#include "UndoTestSupport.h"
#include "document/SkavoDoc.h"
#include "model/tests/ScanBlocks.h"
#include "viewengine/buffers/GLViewVertex.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class UndoDocumentFixture : public ::testing::Test {
protected:
    ScopedUndoTempFolder temp;
    ScopedTestObjectMaker maker;
    CTestDocumentHost host;
    ScriptedMessageBox boxes;
    // Display vertices given to objects; they outlive the document's objects.
    std::vector<std::unique_ptr<CGLViewVertex>> shown;
    CSkavoDoc doc;
    CFakeDocumentView view;

    void SetUp() override {
        doc.AddView(&view);
        doc.DeleteContents();
        view.hints.clear();
    }
    C3DObjComplex& Objects() { return *doc.m_pObjects; }
    C3DRectObject* Surface(INT_PTR index) { return static_cast<C3DRectObject*>(Objects()[index]); }
    // A polygon mesh of the given number of vertices for the document.
    C3DPolyMeshObject* AddMesh(int vertices) {
        auto* mesh = static_cast<C3DPolyMeshObject*>(MakeTestScanObject(ScanObjectClass::PolyMesh));
        mesh->Reset();
        mesh->m_vertices.SetSize(vertices);
        Objects().m_pPolyMesh = mesh;
        return mesh;
    }
};
