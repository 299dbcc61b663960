// SPDX-License-Identifier: MIT
// The per-format readers and writers behind CPicture::Decode and Encode.
//
// Each reader gets a fresh picture that already carries the caller's fields
// (frame number, quality, ...). It fills it and returns true, or leaves a
// message in the picture's last error and returns false; the caller then
// throws that picture away, so a failed read never touches the caller's
// pixels. Writers read the picture and write the file's bytes to the stream.
#pragma once

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/PictureFit.h"

bool ReadBmp(CByteStream& stream, CPicture& picture);
bool WriteBmp(CByteStream& stream, CPicture& picture);
bool ReadJpeg(CByteStream& stream, CPicture& picture);
// ReadJpeg followed by Resample(newWidth, newHeight, ResampleMode::kNearest) with the size the
// rule gives, keeping only the rows the resampling reads. A non-zero
// draftSide lets the library decode at a reduced scale whose longer side is
// still at least that long: the same size, but a display picture only, no
// longer the exact resample.
bool ReadJpegResampled(CByteStream& stream, CPicture& picture, ResampleRule rule, uint32_t draftSide = 0);
// ReadJpegResampled (or ReadJpeg without a rule) of the picture as it stands
// upright by its EXIF orientation: the rule sees the upright size, and the
// result is exactly what reading whole, AutoOrient and the resampling give.
// The picture then records orientation 1.
bool ReadJpegUpright(CByteStream& stream, CPicture& picture, ResampleRule rule, uint32_t draftSide = 0);
bool WriteJpeg(CByteStream& stream, CPicture& picture);
bool ReadPng(CByteStream& stream, CPicture& picture);
bool WritePng(CByteStream& stream, CPicture& picture);
bool ReadGif(CByteStream& stream, CPicture& picture);
bool ReadHeif(CByteStream& stream, CPicture& picture);
// ReadHeif, or for a display picture with a non-zero draftSide the smallest
// of the file's own thumbnails whose longer side is at least that long.
bool ReadHeifDraft(CByteStream& stream, CPicture& picture, uint32_t draftSide);
bool ReadWebp(CByteStream& stream, CPicture& picture);
