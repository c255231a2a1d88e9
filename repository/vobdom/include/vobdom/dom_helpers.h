// Building, editing and reading DOM trees over Xerces-C. Every helper that
// touches nodes starts the parser platform first (zemDomInit). Failures
// inside Xerces-C reach the caller as its DOMException.
//
// Ownership: a document from vobCreateDoc or zemCreateDoc belongs to the
// caller (release() it). Nodes made by the helpers belong to their document;
// nodes that zemSetText, zemRemoveNode or zemCleanNode detach stay owned by
// the document and are freed with it.
#pragma once

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/XMLBuffer.hpp>

#include <ostream>
#include <string>

#include "vobdom_export.h"
#include "vobutil/uni_string.h"

// Starts Xerces-C once per process. A failed start (VOBRC_DOM_API_ERROR) is
// kept and raised again by every later call; it is never retried.
VOBDOM_EXPORT void zemDomInit();

// A new document without document element.
VOBDOM_EXPORT xercesc::DOMDocument* vobCreateDoc();
// A new document whose document element is named `root`.
VOBDOM_EXPORT xercesc::DOMDocument* zemCreateDoc(const XMLCh* root);

// Each creates its node with the parent's document and appends it as the
// parent's last child; with a document as parent, an element becomes the
// document element.
VOBDOM_EXPORT xercesc::DOMElement* zemAddElem(xercesc::DOMNode* parent, const XMLCh* name);
VOBDOM_EXPORT xercesc::DOMText* zemAddText(xercesc::DOMNode* parent, const XMLCh* text);
VOBDOM_EXPORT xercesc::DOMComment* zemAddComment(xercesc::DOMNode* parent, const XMLCh* text);
VOBDOM_EXPORT xercesc::DOMCDATASection* zemAddCDATA(xercesc::DOMNode* parent, const XMLCh* text);
VOBDOM_EXPORT xercesc::DOMEntityReference* zemAddEntRef(xercesc::DOMNode* parent,
                                                        const XMLCh* name);
VOBDOM_EXPORT xercesc::DOMProcessingInstruction* zemAddPi(xercesc::DOMNode* parent,
                                                          const XMLCh* target, const XMLCh* data);

// Makes a new text node the only child of the node and returns it.
VOBDOM_EXPORT xercesc::DOMText* zemSetText(xercesc::DOMNode* node, const XMLCh* text);

// Appends the text and CDATA below the node, in document order, to what the
// buffer (string) already holds, and returns its terminated text. A node
// without children gives null and leaves the buffer alone.
VOBDOM_EXPORT const XMLCh* zemGetText(const xercesc::DOMNode* node, xercesc::XMLBuffer& buffer);
VOBDOM_EXPORT const XMLCh* zemGetText(const xercesc::DOMNode* node, VobUniString& text);

// The node's document: null for null, the node itself for a document.
VOBDOM_EXPORT xercesc::DOMDocument* zemGetDoc(xercesc::DOMNode* node);

// Detaches the node from its parent: false when it has none; true for null.
VOBDOM_EXPORT bool zemRemoveNode(xercesc::DOMNode* node);

// Removes the node's children and, with `attributes`, an element's
// attributes.
VOBDOM_EXPORT void zemCleanNode(xercesc::DOMNode* node, bool attributes);

// "Element", "Text", ... for node types 1 to 12, "Unknown" otherwise.
VOBDOM_EXPORT std::string vobGetNodeTypeStr(const xercesc::DOMNode* node);

// Trace text of a node: Node( type(..) name(..) value(..) numOfChilds(..) ... )
VOBDOM_EXPORT std::ostream& operator<<(std::ostream& os, const xercesc::DOMNode* node);
