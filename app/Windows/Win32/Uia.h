#pragma once

#include "Windows/Win32/Com.h"
#include "Windows/Win32/OleAuto.h"
#include "Windows/Win32/Win32Constants.h"

// The UI Automation client interfaces, with only the methods the program calls, in Windows' order
// of declaration within each interface.

using PROPERTYID = int;
using PATTERNID = int;
using CONTROLTYPEID = int;

inline constexpr CLSID CLSID_CUIAutomation{0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
inline constexpr CLSID CLSID_CUIAutomation8{0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};

inline constexpr PROPERTYID UIA_RuntimeIdPropertyId = 30000;
inline constexpr PROPERTYID UIA_ProcessIdPropertyId = 30002;
inline constexpr PROPERTYID UIA_ControlTypePropertyId = 30003;
inline constexpr PROPERTYID UIA_LocalizedControlTypePropertyId = 30004;
inline constexpr PROPERTYID UIA_NamePropertyId = 30005;
inline constexpr PROPERTYID UIA_AutomationIdPropertyId = 30011;
inline constexpr PROPERTYID UIA_ClassNamePropertyId = 30012;
inline constexpr PROPERTYID UIA_IsPasswordPropertyId = 30019;
inline constexpr PROPERTYID UIA_NativeWindowHandlePropertyId = 30020;
inline constexpr PROPERTYID UIA_AriaPropertiesPropertyId = 30102;
inline constexpr PATTERNID UIA_ValuePatternId = 10002;
inline constexpr PATTERNID UIA_TextPatternId = 10014;
inline constexpr CONTROLTYPEID UIA_ButtonControlTypeId = 50000;
inline constexpr CONTROLTYPEID UIA_ComboBoxControlTypeId = 50003;
inline constexpr CONTROLTYPEID UIA_EditControlTypeId = 50004;
inline constexpr CONTROLTYPEID UIA_ListControlTypeId = 50008;
inline constexpr CONTROLTYPEID UIA_ToolBarControlTypeId = 50021;
inline constexpr CONTROLTYPEID UIA_DocumentControlTypeId = 50030;
inline constexpr CONTROLTYPEID UIA_PaneControlTypeId = 50033;

enum TextPatternRangeEndpoint { TextPatternRangeEndpoint_Start = 0, TextPatternRangeEndpoint_End = 1 };
enum TextUnit { TextUnit_Character = 0 };
enum SupportedTextSelection {
  SupportedTextSelection_None = 0,
  SupportedTextSelection_Single = 1,
  SupportedTextSelection_Multiple = 2,
};

inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
// The element is gone: its program closed it or ended.
inline constexpr HRESULT UIA_E_ELEMENTNOTAVAILABLE = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT UIA_E_TIMEOUT = static_cast<HRESULT>(0x80131505);

struct IUIAutomationElement;

struct IUIAutomationTextRange : IUnknown {
  static constexpr IID Iid{0xa543cc6a, 0xf4ae, 0x494b, {0x82, 0x39, 0xc8, 0x14, 0x48, 0x11, 0x87, 0xa8}};
  virtual HRESULT Clone(IUIAutomationTextRange** clone) = 0;
  virtual HRESULT CompareEndpoints(TextPatternRangeEndpoint source, IUIAutomationTextRange* target,
                                   TextPatternRangeEndpoint targetEndpoint, int* comparison) = 0;
  virtual HRESULT GetText(int maxLength, BSTR* text) = 0;
  virtual HRESULT MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count, int* moved) = 0;
  virtual HRESULT MoveEndpointByRange(TextPatternRangeEndpoint source, IUIAutomationTextRange* target,
                                      TextPatternRangeEndpoint targetEndpoint) = 0;
  virtual HRESULT Select() = 0;

 protected:
  ~IUIAutomationTextRange() = default;
};

struct IUIAutomationTextRangeArray : IUnknown {
  static constexpr IID Iid{0xce4ae76a, 0xe717, 0x4c98, {0x81, 0xea, 0x47, 0x37, 0x1d, 0x02, 0x8e, 0xb6}};
  virtual HRESULT get_Length(int* length) = 0;
  virtual HRESULT GetElement(int index, IUIAutomationTextRange** element) = 0;

 protected:
  ~IUIAutomationTextRangeArray() = default;
};

struct IUIAutomationTextPattern : IUnknown {
  static constexpr IID Iid{0x32eba289, 0x3583, 0x42c9, {0x9c, 0x59, 0x3b, 0x6d, 0x9a, 0x1e, 0x9b, 0x6a}};
  virtual HRESULT RangeFromPoint(POINT point, IUIAutomationTextRange** range) = 0;
  virtual HRESULT GetSelection(IUIAutomationTextRangeArray** ranges) = 0;
  virtual HRESULT get_DocumentRange(IUIAutomationTextRange** range) = 0;
  virtual HRESULT get_SupportedTextSelection(SupportedTextSelection* support) = 0;

 protected:
  ~IUIAutomationTextPattern() = default;
};

struct IUIAutomationValuePattern : IUnknown {
  static constexpr IID Iid{0xa94cd8b1, 0x0844, 0x4cd6, {0x9d, 0x2d, 0x64, 0x05, 0x37, 0xab, 0x39, 0xe9}};
  virtual HRESULT get_CurrentValue(BSTR* value) = 0;
  virtual HRESULT get_CurrentIsReadOnly(BOOL* readOnly) = 0;

 protected:
  ~IUIAutomationValuePattern() = default;
};

struct IUIAutomationElement : IUnknown {
  static constexpr IID Iid{0xd22108aa, 0x8ac5, 0x49a5, {0x83, 0x7b, 0x37, 0xbb, 0xb3, 0xd7, 0x59, 0x1e}};
  virtual HRESULT SetFocus() = 0;
  virtual HRESULT GetCurrentPropertyValue(PROPERTYID property, VARIANT* value) = 0;
  virtual HRESULT GetCurrentPattern(PATTERNID pattern, IUnknown** object) = 0;

 protected:
  ~IUIAutomationElement() = default;
};

struct IUIAutomationTreeWalker : IUnknown {
  static constexpr IID Iid{0x4042c624, 0x389c, 0x4afc, {0xa6, 0x30, 0x9d, 0xf8, 0x54, 0xa5, 0x41, 0xfc}};
  virtual HRESULT GetParentElement(IUIAutomationElement* element, IUIAutomationElement** parent) = 0;
  virtual HRESULT GetFirstChildElement(IUIAutomationElement* element, IUIAutomationElement** first) = 0;
  virtual HRESULT GetNextSiblingElement(IUIAutomationElement* element, IUIAutomationElement** next) = 0;

 protected:
  ~IUIAutomationTreeWalker() = default;
};

struct IUIAutomation : IUnknown {
  static constexpr IID Iid{0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
  virtual HRESULT CompareElements(IUIAutomationElement* first, IUIAutomationElement* second, BOOL* same) = 0;
  virtual HRESULT ElementFromHandle(HWND window, IUIAutomationElement** element) = 0;
  virtual HRESULT ElementFromPoint(POINT point, IUIAutomationElement** element) = 0;
  virtual HRESULT GetFocusedElement(IUIAutomationElement** element) = 0;
  virtual HRESULT get_ControlViewWalker(IUIAutomationTreeWalker** walker) = 0;

 protected:
  ~IUIAutomation() = default;
};

struct IUIAutomation2 : IUIAutomation {
  static constexpr IID Iid{0x34723aff, 0x0c9d, 0x49d0, {0x98, 0x96, 0x7a, 0xb5, 0x2d, 0xf8, 0xcd, 0x8a}};
  virtual HRESULT put_ConnectionTimeout(DWORD milliseconds) = 0;

 protected:
  ~IUIAutomation2() = default;
};
